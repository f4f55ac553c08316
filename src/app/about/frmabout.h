// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/toolkit/toolkit.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <array>

#include "base/paths.h"

class QFrame;
class QLabel;
class Dialogs;
class QPushButton;
class QToolButton;

// "About Me": the program's name, version and description, the links to its
// web page and its author, and the ReadMe page.
//
// Create it with new and show() it; it stays on top of the other windows,
// disables the main window while it is shown, enables and raises it again
// however it closes, and deletes itself when closed. Links open through
// QDesktopServices; one that nothing on the desktop opens gets a box that
// names the page, so the user can open it by hand.
class frmAbout : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmAbout(QWidget* mainWindow, const AppPaths& paths, Dialogs& dialogs);

    // The program's web page: the update link and the support button.
    static QString productPage();
    // "Version 1.0" for version 1.0.
    static QString versionText();
    // The English of the description and of the ReadMe text, as the
    // translations know them; the same as the resources' own texts.
    static const char* descriptionSource();
    static const char* readMeSource();
    // The resource's English `english` (from `source`) in the desktop's
    // language: the translation of `source` where there is one.
    static QString inDesktopLanguage(const QString& english, const char* source);

    void Form_Load();
    void Form_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Label1_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Label2_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void lblmail_MouseMove(Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y);
    void Label1_Click();
    void lblmail_Click();
    void Label2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* addLabel(const char* name, const QString& text, int left, int top);
    void openTarget(const QUrl& target);

    AppPaths paths_;
    Dialogs& dialogs_;
    QString donationPage_;
    bool centred_ = false;
    QObject* pressedLink_ = nullptr;

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDesc;
    QToolButton* Command3;
    QToolButton* Command4;
    QLabel* lblmail;
    QLabel* Label2;
    std::array<QFrame*, 2> Line1{};
    QLabel* Label4;
    QLabel* Label1;
    QPushButton* Command2;
};
