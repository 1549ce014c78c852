// Placeholder bodies until the view drawing lands.
#include "ui/viewdraw/view_drawing.h"

void RedrawView(const tViewDrawInput&) {}
void ShowViewFrame(const tViewDrawInput&) {}
