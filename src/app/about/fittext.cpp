// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about/fittext.h"

#include <QFont>
#include <QLabel>

// The label is re-measured after every font change, so each check sees the font just set; text
// that already fits leaves the font untouched.
void fitWrappedText(QLabel* label, int height, double smallestPointSize) {
    auto fits = [label, height] { return label->heightForWidth(label->width()) <= height; };
    QFont f = label->font();
    for (int stretch : {QFont::SemiCondensed, QFont::Condensed}) {
        if (fits()) return;
        f.setStretch(stretch);
        label->setFont(f);
    }
    // Quarter-point steps: from 8.25 points with a 7.0 floor, at most five steps, ending at 7.0.
    while (!fits() && f.pointSizeF() - 0.25 >= smallestPointSize) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        label->setFont(f);
    }
}
