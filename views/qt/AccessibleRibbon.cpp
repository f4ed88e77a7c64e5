// The accessibility model through Qt's accessibility API.
//
// The model is made again from the control whenever it is asked for after the scene changed.
// Each node's interface is found by its key, so a client that holds one keeps it across rebuilds
// while the node stays; the interfaces of nodes that went are deleted, which tells Qt's bridges.
//
// Sections: the model holder; the node interfaces; the ribbon interface; the factory.
#include "views/qt/AccessibleRibbon.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/Surface.h"
#include "views/qt/FieldWidgets.h"
#include "views/qt/SurfaceWidget.h"

namespace corvane::views {

namespace {

using chrome::AccessibleNode;
using chrome::AccessibleRole;

constexpr float TwipsPerPixel = 15;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QAccessible::Role qtRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Ribbon:
            return QAccessible::Pane;
        case AccessibleRole::PushButton:
            return QAccessible::Button;
        case AccessibleRole::ToolBar:
            return QAccessible::ToolBar;
        case AccessibleRole::TitleBar:
            return QAccessible::TitleBar;
        case AccessibleRole::PageTabList:
            return QAccessible::PageTabList;
        case AccessibleRole::PageTab:
            return QAccessible::PageTab;
        case AccessibleRole::Panel:
            return QAccessible::Pane;
        case AccessibleRole::Grouping:
            return QAccessible::Grouping;
        case AccessibleRole::EditableText:
            return QAccessible::EditableText;
        case AccessibleRole::ComboBox:
            return QAccessible::ComboBox;
        case AccessibleRole::DateEdit:
            return QAccessible::SpinBox;
        case AccessibleRole::ProgressBar:
            return QAccessible::ProgressBar;
    }
    return QAccessible::NoRole;
}

// ---- The model holder ----------------------------------------------------------------------

// A child of the surface widget: the control's model as it was last made, the interfaces of its
// nodes by key, and the scene watched so that a change makes the model again when next asked
// for and tells the assistive tools that listen.
class ModelHolder : public QObject, public host::SurfaceObserver {
public:
    ModelHolder(SurfaceWidget& widget, std::function<AccessibleNode()> build)
        : QObject(&widget), widget_(&widget), build_(std::move(build)) {
        setObjectName(QStringLiteral("corvane-accessibility"));
        announce_.setSingleShot(true);
        announce_.setInterval(0);
        connect(&announce_, &QTimer::timeout, this, [this] { announceChanges(); });
    }
    ~ModelHolder() override {
        watch(nullptr);
        deleteGone();
        for (const auto& [key, id] : interfaces_) QAccessible::deleteAccessibleInterface(id);
    }

    static ModelHolder* of(const QObject* widget) {
        return widget ? widget->findChild<ModelHolder*>(QStringLiteral("corvane-accessibility"),
                                                        Qt::FindDirectChildrenOnly)
                      : nullptr;
    }

    SurfaceWidget* widget() const { return widget_; }

    // The model as the scene stands; an empty ribbon while the widget shows no surface.
    const AccessibleNode& tree() {
        host::Surface* surface = widget_->surface();
        watch(surface);
        if (stale_) {
            tree_ = surface ? build_() : emptyTree();
            stale_ = false;
            dropGoneInterfaces();
        }
        return tree_;
    }

    const AccessibleNode* find(const std::string& key) {
        return chrome::findAccessible(tree(), key);
    }

    // The node's parent in the model, null for the root's children and the root.
    const AccessibleNode* parentOf(const std::string& key) { return parentIn(tree(), key); }

    // The node under n that the focus frame is on, n itself included, or null.
    static const AccessibleNode* focusedIn(const AccessibleNode& n) {
        if (n.states.focused) return &n;
        for (const AccessibleNode& c : n.children) {
            if (const AccessibleNode* f = focusedIn(c)) return f;
        }
        return nullptr;
    }

    // The interface of the node: the field's own widget for a field that has one, else the
    // node's interface, made the first time.
    QAccessibleInterface* interfaceFor(const AccessibleNode& node);

    // Presses the node of the model as it stands now.
    bool press(const std::string& key) {
        host::Surface* surface = widget_->surface();
        const AccessibleNode* node = find(key);
        if (!surface || !node) return false;
        const AccessibleNode copy = *node;
        return chrome::pressAccessible(*surface, copy);
    }

    // Scene notices: the model is made again when next asked for.
    void elementChanged(const host::Element&) override { changed(); }
    void elementLoaded(const host::Element&) override { changed(); }
    void elementUnloaded(const host::Element&) override { changed(); }
    void orderChanged() override { changed(); }
    void surfaceChanged() override { changed(); }
    void surfaceDestroyed() override {
        watched_ = nullptr;
        changed();
    }
    bool followsEveryChange() const override { return false; }
    void updateDeferred() override { changed(); }

private:
    static AccessibleNode emptyTree() {
        AccessibleNode root;
        root.key = "ribbon";
        root.name = "Ribbon";
        return root;
    }

    static const AccessibleNode* parentIn(const AccessibleNode& n, const std::string& key) {
        for (const AccessibleNode& c : n.children) {
            if (c.key == key) return &n;
            if (const AccessibleNode* p = parentIn(c, key)) return p;
        }
        return nullptr;
    }

    void watch(host::Surface* surface) {
        if (surface == watched_) return;
        if (watched_) watched_->removeObserver(this);
        watched_ = surface;
        if (watched_) watched_->addObserver(this);
        stale_ = true;
    }

    void changed() {
        stale_ = true;
        if (QAccessible::isActive() && !announce_.isActive()) announce_.start();
    }

    // Tells the listening tools what changed since they last heard: the tree's shape, the
    // selected tab and where the keyboard focus is.
    void announceChanges();

    // The interfaces of nodes that went are deleted once control is back in the event loop:
    // the question that made the model again may be one of theirs.
    void dropGoneInterfaces() {
        for (auto it = interfaces_.begin(); it != interfaces_.end();) {
            if (chrome::findAccessible(tree_, it->first)) {
                ++it;
            } else {
                gone_.push_back(it->second);
                it = interfaces_.erase(it);
            }
        }
        if (!gone_.empty()) QTimer::singleShot(0, this, [this] { deleteGone(); });
    }
    void deleteGone() {
        for (QAccessible::Id id : std::exchange(gone_, {}))
            QAccessible::deleteAccessibleInterface(id);
    }

    QPointer<SurfaceWidget> widget_;
    std::function<AccessibleNode()> build_;
    host::Surface* watched_ = nullptr;
    AccessibleNode tree_ = emptyTree();
    bool stale_ = true;
    std::map<std::string, QAccessible::Id> interfaces_;
    std::vector<QAccessible::Id> gone_;
    QTimer announce_;
    // What the tools last heard: every key with its name, the selected tab and the node with
    // the focus frame.
    std::map<std::string, std::string> announcedNames_;
    std::string announcedTab_;
    std::string announcedFocus_;
};

// ---- The node interfaces -------------------------------------------------------------------

// One node of the model, found again by its key on every question, so that it answers for the
// model as it stands.
class NodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NodeAccessible(ModelHolder& holder, std::string key) : holder_(&holder), key_(std::move(key)) {}

    bool isValid() const override { return node() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QWidget* w = holder_ ? holder_->widget() : nullptr;
        return w && w->window() ? w->window()->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        if (!holder_) return nullptr;
        const AccessibleNode* p = holder_->parentOf(key_);
        if (!p || p->key == holder_->tree().key)
            return QAccessible::queryAccessibleInterface(holder_->widget());
        return holder_->interfaceFor(*p);
    }
    int childCount() const override {
        const AccessibleNode* n = node();
        return n ? int(n->children.size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const AccessibleNode* n = node();
        if (!n || index < 0 || size_t(index) >= n->children.size()) return nullptr;
        return holder_->interfaceFor(n->children[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child) return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const AccessibleNode* n = node();
        const AccessibleNode* f = n ? ModelHolder::focusedIn(*n) : nullptr;
        return f && f != n ? holder_->interfaceFor(*f) : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        const AccessibleNode* n = node();
        if (!n) return {};
        switch (t) {
            case QAccessible::Name:
                return views::text(n->name);
            case QAccessible::Description:
                return views::text(n->description);
            case QAccessible::Value:
                return views::text(n->value);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessibleNode* n = node();
        QWidget* w = holder_ ? holder_->widget() : nullptr;
        if (!n || !w) return {};
        const QPoint topLeft(int(std::lround(n->rect.left / TwipsPerPixel)),
                             int(std::lround(n->rect.top / TwipsPerPixel)));
        const QSize size(int(std::lround(n->rect.width / TwipsPerPixel)),
                         int(std::lround(n->rect.height / TwipsPerPixel)));
        return QRect(w->mapToGlobal(topLeft), size);
    }
    QAccessible::Role role() const override {
        const AccessibleNode* n = node();
        return n ? qtRole(n->role) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State st;
        const AccessibleNode* n = node();
        if (!n) {
            st.invalid = true;
            return st;
        }
        st.focusable = n->states.focusable;
        st.focused = n->states.focused;
        st.hasPopup = n->states.hasPopup;
        st.disabled = n->states.unavailable;
        if (n->role == AccessibleRole::PageTab) {
            st.selectable = !n->states.unavailable;
            st.selected = n->states.selected;
        }
        QWidget* w = holder_->widget();
        st.invisible = !w->isVisible();
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        const AccessibleNode* n = node();
        if (!n || !n->pressable()) return {};
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !holder_) return;
        // The click may take the whole ribbon with it (the close button), this interface too.
        const std::string key = key_;
        QPointer<ModelHolder> holder = holder_;
        holder->press(key);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const AccessibleNode* node() const { return holder_ ? holder_->find(key_) : nullptr; }

    QPointer<ModelHolder> holder_;
    std::string key_;
};

QAccessibleInterface* ModelHolder::interfaceFor(const AccessibleNode& node) {
    if (node.field && widget_ && widget_->fields() && widget_->surface()) {
        host::Surface& s = *widget_->surface();
        const chrome::ElementRef& f = *node.field;
        if (s.hasArray(f.name) && s.array(f.name).exists(f.index)) {
            if (QWidget* field = widget_->fields()->widgetFor(s.array(f.name)[f.index])) {
                // The real widget speaks for the field, labelled by its item's caption.
                if (field->accessibleName() != text(node.name))
                    field->setAccessibleName(text(node.name));
                if (field->accessibleDescription() != text(node.description))
                    field->setAccessibleDescription(text(node.description));
                return QAccessible::queryAccessibleInterface(field);
            }
        }
    }
    auto it = interfaces_.find(node.key);
    if (it != interfaces_.end()) return QAccessible::accessibleInterface(it->second);
    auto* iface = new NodeAccessible(*this, node.key);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    interfaces_.emplace(node.key, id);
    return iface;
}

// ---- The ribbon interface ------------------------------------------------------------------

class RibbonAccessible : public QAccessibleWidget {
public:
    explicit RibbonAccessible(SurfaceWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Pane) {}

    int childCount() const override {
        ModelHolder* h = holder();
        return h ? int(h->tree().children.size()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        ModelHolder* h = holder();
        if (!h) return nullptr;
        const AccessibleNode& root = h->tree();
        if (index < 0 || size_t(index) >= root.children.size()) return nullptr;
        return h->interfaceFor(root.children[size_t(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child) return i;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) return c;
        }
        return nullptr;
    }
    // The node with the focus frame while keyboard access shows one, else the widget's own
    // answer.
    QAccessibleInterface* focusChild() const override {
        ModelHolder* h = holder();
        if (const AccessibleNode* f = h ? ModelHolder::focusedIn(h->tree()) : nullptr)
            return h->interfaceFor(*f);
        return QAccessibleWidget::focusChild();
    }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        ModelHolder* h = holder();
        return h ? views::text(h->tree().name) : QString();
    }

private:
    ModelHolder* holder() const { return ModelHolder::of(object()); }
};

void ModelHolder::announceChanges() {
    if (!widget_ || !QAccessible::isActive()) return;
    const AccessibleNode& root = tree();
    std::map<std::string, std::string> names;
    std::string selectedTab;
    std::function<void(const AccessibleNode&)> collect = [&](const AccessibleNode& n) {
        names.emplace(n.key, n.name);
        if (n.role == AccessibleRole::PageTab && n.states.selected) selectedTab = n.key;
        for (const AccessibleNode& c : n.children) collect(c);
    };
    collect(root);
    if (names != announcedNames_) {
        QAccessibleEvent reorder(widget_.data(), QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&reorder);
    }
    if (selectedTab != announcedTab_) {
        QAccessible::State selected;
        selected.selected = true;
        for (const std::string& key : {announcedTab_, selectedTab}) {
            const AccessibleNode* n = chrome::findAccessible(root, key);
            if (!n) continue;
            QAccessibleStateChangeEvent event(interfaceFor(*n), selected);
            QAccessible::updateAccessibility(&event);
        }
    }
    // The focus moves onto the node with the frame, and back to the application's focus
    // widget when the frame goes.
    const AccessibleNode* focused = focusedIn(root);
    const std::string focusKey = focused ? focused->key : std::string();
    if (focusKey != announcedFocus_) {
        QAccessibleInterface* to = nullptr;
        if (focused) {
            to = interfaceFor(*focused);
        } else if (QWidget* w = QApplication::focusWidget()) {
            to = QAccessible::queryAccessibleInterface(w);
        }
        if (to) {
            QAccessibleEvent event(to, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
    announcedNames_ = std::move(names);
    announcedTab_ = std::move(selectedTab);
    announcedFocus_ = focusKey;
}

// ---- The factory ---------------------------------------------------------------------------

QAccessibleInterface* ribbonFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<SurfaceWidget*>(object);
    if (!widget || !ModelHolder::of(widget)) return nullptr;
    return new RibbonAccessible(widget);
}

}  // namespace

void setAccessibleModel(SurfaceWidget& widget, std::function<chrome::AccessibleNode()> build) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(ribbonFactory); });
    delete ModelHolder::of(&widget);
    new ModelHolder(widget, std::move(build));
    // A widget announces itself while it is made, and Qt keeps the plain interface it made for
    // that; it goes, so that the next question finds the ribbon's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    if (made && !dynamic_cast<RibbonAccessible*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace corvane::views
