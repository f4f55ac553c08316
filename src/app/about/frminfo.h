// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// "Shortcut Key  & Info": the shortcut keys and two tips.
//
// Create it with new and show() it; it disables the main window while it is
// shown, enables and raises it again when it closes, and deletes itself when
// closed.
class frmInfo : public toolkit::ChildWindow {
    Q_OBJECT
public:
    explicit frmInfo(QWidget* mainWindow);

    // The 23 lines of the info label, without a line end after the last.
    static QString infoText();

    void Form_Load();
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QPushButton* Command1;
    bool centred_ = false;
};
