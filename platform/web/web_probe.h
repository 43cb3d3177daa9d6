#pragma once
// The browser build's window on the toolkit for the page and its tests: a console line when the
// first frame is shown, the time the drawn frames take, and what the screen shows, read from
// JavaScript through the exported functions in web_probe.cpp.
namespace quorvane::platform {

// The main loop reports each pass that drew, with its start and end on the page's clock (ms).
void noteBrowserFrame(double startMs, double endMs);

}  // namespace quorvane::platform
