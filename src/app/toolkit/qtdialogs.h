// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/dialogs.h"

class QWidget;

// The application's title, shown on message boxes that name no title.
QString applicationTitle();

// Real modal dialogs on top of `parent`.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    MsgResult messageBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& suggestedPath) override;
    QString saveFileName(const QString& title, const QString& filter) override;
    QString openFileName(const QString& title, const QString& filter, const QString& startFolder) override;

private:
    QWidget* parent_;
};
