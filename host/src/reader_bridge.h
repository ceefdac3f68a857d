#pragma once

// Before the QGuiApplication exists: keeps Qt's bridge to screen readers (AT-SPI) ready for
// the whole run. Qt asks the desktop only once, at start, whether a reader runs, so a reader
// started after the program would never see its window.
void keepReaderBridgeOn();
