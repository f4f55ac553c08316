// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

// Narrows, then shrinks, the font of a word-wrapping label until its text fits
// `height` pixels at the label's width; desktop fonts run wider than the ones
// the windows were laid out for. Stops at `smallestPointSize`.
void fitWrappedText(QLabel* label, int height, double smallestPointSize = 7.0);
