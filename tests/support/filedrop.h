// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

// Drags `files` from outside over `onto` (a control of `window`) and lets go
// at its middle, through the window's own routing of drag events. False when
// the window would not take them.
inline bool dropFiles(QWidget* window, const QStringList& files, QWidget* onto) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files) urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QWindow* handle = window->windowHandle();
    const QPoint at = onto->mapTo(window, onto->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    if (!enter.isAccepted()) return false;
    // As Qt's own drag does: a move comes accepted after an accepted enter.
    QDragMoveEvent move(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    move.accept();
    QCoreApplication::sendEvent(handle, &move);
    if (!move.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &dropped);
    return dropped.isAccepted();
}
