#pragma once

// Makes the message seam show real Qt message boxes; start-up calls it once
// the application object exists.
void installMessageBoxDialogs();

// Room (pixels) a message box keeps beside its caption for the title bar's
// icon and buttons.
inline constexpr int kMessageBoxTitleBarRoom = 128;
