#pragma once

class EditorParameterStore;

// Fills the store's component factory with every `gui` type of the GUI description
// document, in registration order.
void registerEditorComponents (EditorParameterStore& store);
