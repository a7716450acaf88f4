// Boxes that show a value: the value is selected when the box is entered, so that what the
// user types replaces it instead of being added to it.
#pragma once

class QWidget;

namespace velmara {

// A box (a line box, an editable list or a text box of several lines) whose whole text is
// selected each time it takes the focus: by Tab, by a click or when its window opens on
// it. A click inside a box that already has the focus still places the cursor, and a drag
// selects what it covers. Left for another box of its window, it shows no selection.
void SeleccionarAlEntrar(QWidget* caja);

// The same for every box of the window that the user can type in (read-only boxes and
// lists that take no typing are left as they are). Tab into a group of options lands on the
// option chosen, as on a box's value, so that a Space there changes nothing.
void SeleccionarAlEntrarEnCajas(QWidget* ventana);

// Tab reaches each group of options of the window (the options of one frame) on its chosen
// option only, whichever is chosen later; arrows still move within the group.
void TabAlBotonElegido(QWidget* ventana);

// After a refused value: the focus back in its box, with its text selected.
void VolverACaja(QWidget* caja);

}  // namespace velmara
