/*
 * Shows error texts from the store in a dialog that stays hidden until an error arrives.
 */
#include "xmlgui/XmlDialogBox.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"

XmlDialogBox::XmlDialogBox() = default;

XmlDialogBox::~XmlDialogBox()
{
    // Resigns as error handler only while still registered, so another handler installed later is
    // kept.
    if (store != nullptr && store->getErrorHandler() == this)
        store->setErrorHandler (nullptr);
}

void XmlDialogBox::configure (const juce::XmlElement&, juce::Component* parent)
{
    dialog = std::make_unique<DialogBox>();
    // Added hidden; showError is what brings it up.
    if (parent != nullptr)
        parent->addChildComponent (dialog.get());
    if (store != nullptr)
        store->setErrorHandler (this);
}

void XmlDialogBox::handleMessage (const PMsg& message)
{
    if (message.kind != PMsg::notice || dialog == nullptr)
        return;
    dialog->showError (message.getString());
}
