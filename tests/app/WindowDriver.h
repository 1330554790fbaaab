#pragma once
// Drives the app's real window by mouse clicks sent through the X server
// (xdotool), for the tests that ctest runs under xvfb-run.
#include <QPoint>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app/game/BoardLayout.h"
#include "app/game/Sudoku3x3BoxView.h"
#include "app/game/TandriGUIViewController.h"
#include "platform/ui/Window.h"

// Why the window tests cannot run here ("" when they can): they need an X
// display, QT_QPA_PLATFORM=xcb and xdotool.
inline std::string windowTestSkipReason() {
  const char* display = std::getenv("DISPLAY");
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (display == nullptr || platformName == nullptr || std::string(platformName) != "xcb")
    return "needs an X display and QT_QPA_PLATFORM=xcb (ctest runs it under xvfb-run)";
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) return "xdotool is missing";
  return "";
}

// Moves the pointer to a point of the screen and clicks there; false when xdotool fails.
inline bool clickAtGlobal(QPoint global) {
  const int code = QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(global.x()),
                                                 QString::number(global.y()), "click", "1"});
  return code == 0;
}

// Clicks a point of the window, in points.
inline bool clickAt(const platform::Window& window, QPointF point) {
  return clickAtGlobal(window.mapToGlobal(point.toPoint()));
}

// Clicks the centre of a widget.
inline bool clickOn(const QWidget& widget) {
  return clickAtGlobal(widget.mapToGlobal(QPoint(widget.width() / 2, widget.height() / 2)));
}

// The value the game's board shows at (row, column); the box's current cell is kept.
inline int valueAt(const TandriGUIViewController& game, int row, int column) {
  Sudoku3x3BoxView* box = game.box(board::boxOf(row, column));
  const int current = box->cellToBeUpdated();
  box->setCellToBeUpdated(board::cellInBoxOf(row, column));
  const int value = box->getCellValue();
  box->setCellToBeUpdated(current);
  return value;
}
