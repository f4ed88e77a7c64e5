// The editor's main window: a frameless window whose top is the ribbon and whose body is the
// document, with a status line under it.
#pragma once

#include <QMainWindow>

#include "corvane/qt/Ribbon.h"

class QLabel;
class QTextEdit;

class WriterWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit WriterWindow(QWidget* parent = nullptr);

private:
    void buildRibbon();
    void onButton(const QString& id);
    void onCombo(const QString& comboName, const QString& text);
    void showCounts();

    corvane::qt::Ribbon* ribbon_;
    QTextEdit* editor_;
    QLabel* status_;
};
