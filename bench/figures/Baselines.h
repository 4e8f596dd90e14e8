#pragma once
// The bare work beside each figure: the system's controls doing what a figure shows,
// with none of the plug-in's code or hooks around them. Each runs in a thread of its
// own (`InOwnThread`), so that no hook a loaded plug-in set on the figures' thread slows
// it; run again on the figures' thread (the "hooked" column), the difference is what
// such a hook costs the same messages.

#include <functional>
#include <vector>

namespace penta::figures {

// 1000 coloured lines, each appended to a bare rich edit (RichEdit20A) of the chat
// view's size and scrolled to the end, redraw held meanwhile and the view invalidated
// (no paint comes between the lines, as in the chat's figure); the view is cut to its
// newest lines at 120, as the chat does, outside the timing.
std::vector<double> BareChatLines();
// A bare report list view (SysListView32) of the user list's size filled with 200 rows
// of 4 columns, redraw held while it fills.
std::vector<double> BareListFill200();
// One row of 4 columns added to a bare list view, and its repaint, 200 times.
std::vector<double> BareRowInsertAndRepaint();
// A bare list view of 200 rows sorted by LVM_SORTITEMS on a number, the direction
// turning over each time.
std::vector<double> BareListSort200();
// A plain 1024 x 734 window created and shown, painting the table's background and
// board pictures decoded beforehand.
std::vector<double> BarePictureWindowShown();
// The board picture blitted once into a shown window (invalidated, then updated).
std::vector<double> BareBoardBlit();

// The samples of `work` taken in a new thread (no thread hooks).
std::vector<double> InOwnThread(const std::function<std::vector<double>()>& work);

} // namespace penta::figures
