#pragma once
// What a screen reader finds in a skinned window: the window's interface lists the window's
// focus items (SkinnedWindow::focusItems) as its children, each with its name in the window's
// language, its role, its state (focused, checked, selected) and a press action that runs the
// item as a click does; child controls of the list answer for themselves, and the window's
// other child controls follow. Names are read when asked, so they follow a change of language.

class SkinnedWindow;

// Makes Qt's accessibility ask this file for every skinned window (once per program).
void installSkinAccessibility();

// Tells a listening screen reader that item `id` of `window` has the focus.
void notifyItemFocused(SkinnedWindow& window, int id);

// Tells a listening screen reader that the names of `window`'s painted items changed (the
// window's language switched).
void notifyItemNamesChanged(SkinnedWindow& window);
