#pragma once
// The wheel turns a drop-down list or a spin box only once the user has clicked it (or reached
// it with Tab): a turn meant to scroll, made with the pointer passing over a chooser, must not
// change the roster's separator or columns behind the user's back.
class QWidget;

namespace vizaro {

// For every drop-down list and spin box inside `window`, now: the wheel no longer gives them the
// keyboard, and a turn over one without the keyboard is dropped.
void guardChoosersFromWheel(QWidget* window);

} // namespace vizaro
