#pragma once

// Lets every processor made after this call open the plug-in's editor, and turns the log's
// warnings into alert boxes. Called by the plug-in's entry point (and by programs and tests
// that open editors) before they make a processor; calling it again changes nothing.
void installThudmorEditor();
