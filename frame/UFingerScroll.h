#pragma once

class QAbstractScrollArea;
class QMouseEvent;

// A finger's press reaches a widget as a mouse press that Qt made from the touch.
bool IsFromFinger(const QMouseEvent* event);

// The area's content follows a finger dragged over it, as a list or a page does on a phone: a
// press that moves further than a drag's start distance scrolls the content with the finger and
// reaches nothing under it; one that lifts before that is a tap, handed on as it came. The
// mouse keeps the area's own behaviour.
void ScrollByFinger(QAbstractScrollArea* area);
