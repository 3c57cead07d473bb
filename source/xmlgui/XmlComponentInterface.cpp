#include "xmlgui/XmlComponentInterface.h"

#include "params/EditorParameterStore.h"
#include "xmlgui/ComponentDesigner.h"

XmlComponentInterface::XmlComponentInterface() = default;
XmlComponentInterface::~XmlComponentInterface() = default;

void XmlComponentInterface::configureCommon (juce::Component* c, const juce::XmlElement& element)
{
    if (c == nullptr)
        return;

    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("location"))
        {
            // Decimal positions are truncated; a missing attribute counts 0. The size stays.
            const auto x = (int) child->getStringAttribute ("x").getDoubleValue();
            const auto y = (int) child->getStringAttribute ("y").getDoubleValue();
            c->setBounds (x, y, c->getWidth(), c->getHeight());
        }
        else if (tag.equalsIgnoreCase ("size"))
        {
            // A missing attribute counts 0: widgets that need another height set it later.
            const auto width = child->getStringAttribute ("width").getIntValue();
            const auto height = child->getStringAttribute ("height").getIntValue();
            c->setBounds (c->getX(), c->getY(), width, height);
        }
        else if (tag.equalsIgnoreCase ("tooltip"))
        {
            if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c))
                client->setTooltip (child->getAllSubText().replace ("/", "\n"));
        }
    }

    c->setName (element.getStringAttribute ("name"));

    designer = std::make_unique<ComponentDesigner> (*c, *this);
    if (store != nullptr)
        designer->getModeValue().referTo (store->getDesignerMode());

    component = c;
}
