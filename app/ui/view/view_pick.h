// Keyboard picking: Ctrl+arrow moves the mark of each chosen object from
// its current vertex (or face) to the nearest one in that direction as seen
// in the view.
#pragma once

class tObjectSet;

enum class tPickDirection { Left, Up, Right, Down };

// At the vertex level (level LV_VERTICES) or the face level (LV_FACES), for
// every object that is marked, or selected when `selectedMode`: the current
// element is its first marked one (further marked ones are unmarked), else
// its first element neither disabled nor hidden; an object without such an
// element ends the whole operation with 0.  The nearest unmarked, visible,
// enabled element in the direction's quarter (as seen in the view, up is up
// on the screen) takes the mark.  1 when any mark moved.
int MovePickMark(tObjectSet& objects, int level, int viewMode, bool selectedMode, tPickDirection direction);
