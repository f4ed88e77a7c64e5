// The field elements of a surface as real child widgets of the widget that shows it: a
// QLineEdit per text box, a QComboBox per combo box, a QDateEdit with its calendar popup per
// date picker and a QProgressBar per progress bar, created when the element is loaded and shown
// (a loaded member that never shows needs none), removed when it unloads and kept in step with
// the scene; what the user does to them goes back into the surface as the user's input.
#pragma once

#include <QWidget>

#include <unordered_map>

#include "host/Surface.h"

namespace corvane::views {

// Kept in step: geometry (one pixel per 15 twips), visibility, tooltip, font, and by kind the
// text, the entries and the chosen entry, the range and value, the date and its display format
// (the custom format when the format is 3, else yyyy-mm-dd).
//
// Typing in a text box calls Surface::userType; picking an entry of a combo box
// Surface::userPick; choosing a day in a date picker's calendar Surface::userCloseUp, while a
// date typed into the field only sets the element's date. Changes made to a widget to follow
// the scene are never reported back as the user's. The handlers that run may unload the very
// element being served, so its widget is removed only once control is back in the event loop.
// Hidden lists are stores and get no widget.
class FieldWidgets : public host::SurfaceObserver {
public:
    // Makes widgets for the field elements already loaded and shown, as children of parent.
    FieldWidgets(host::Surface& surface, QWidget& parent);
    FieldWidgets(const FieldWidgets&) = delete;
    FieldWidgets& operator=(const FieldWidgets&) = delete;
    ~FieldWidgets() override;

    // The widget of a field element, or null when it has none (yet).
    QWidget* widgetFor(const host::Element& element) const;
    // The widgets made so far.
    size_t count() const { return widgets_.size(); }

    void elementChanged(const host::Element& e) override;
    void elementLoaded(const host::Element& e) override;
    void elementUnloaded(const host::Element& e) override;
    void surfaceChanged() override;
    // The widgets go; the object stays, empty, until its owner lets go of it.
    void surfaceDestroyed() override;
    // The widgets follow the scene as it stands: a layout put off reaches them when it is made.
    bool followsEveryChange() const override { return false; }

    static bool isFieldKind(host::ElementKind kind);

private:
    QWidget* create(const host::Element& e);
    void sync(const host::Element& e, QWidget& w);
    // The element a widget's user action goes to, looked up again since it may be gone.
    host::Element* find(const std::string& name, int16_t index) const;

    // Null once the surface has gone.
    host::Surface* surface_;
    QWidget& parent_;
    std::unordered_map<const host::Element*, QWidget*> widgets_;
    // Set while the scene is copied into a widget, whose signals then are not the user's.
    bool syncing_ = false;
};

}  // namespace corvane::views
