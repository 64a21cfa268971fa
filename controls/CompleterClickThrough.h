// A completer's list closes on a press outside it and drops the press; with this the click also reaches
// the control under the pointer, so one click both closes the list and presses the button.
#pragma once

class QCompleter;

void PassClicksThroughCompleterList(QCompleter& completer);
