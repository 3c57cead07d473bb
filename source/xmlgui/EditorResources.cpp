#include "xmlgui/EditorResources.h"

#include "xmlgui/LookAndFeelVM.h"

EditorResources::EditorResources()
    : lookAndFeel (std::make_unique<LookAndFeelVM>())
{
}

EditorResources::~EditorResources() = default;
