/*
 * Checks two layout rules of LabelVM: a label attached to a control places itself under that
 * control at the control's width and moves again when the control is moved, and a child set as the
 * sized child is stretched to the label's full size on every resize.
 */
#include "xmlgui/LabelVM.h"

#include <gtest/gtest.h>

TEST (LabelVM, AttachedLabelSitsUnderItsControlAcrossItsWidth)
{
    juce::Component parent;
    juce::Component knob;
    parent.setSize (222, 300);
    parent.addAndMakeVisible (knob);
    knob.setBounds (20, 40, 60, 50);

    LabelVM label ("Decay", "Decay");
    label.setOwnFont (juce::Font (12.4f));
    label.attachToComponent (&knob, false);

    EXPECT_EQ (label.getParentComponent(), &parent);
    // Font height 12.4 rounds to 12; eight pixels more, overlapping the control by two.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (20, 88, 60, 20));

    // Moving and resizing the control places the label again at the new bottom less two: 10 + 66 -
    // 2 = 74, width 44.
    knob.setBounds (100, 10, 44, 66);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (100, 74, 44, 20));
}

TEST (LabelVM, ChildComponentFollowsTheLabelsSize)
{
    LabelVM label;
    juce::Component child;
    label.addAndMakeVisible (child);
    // The child is resized by the label's own setSize calls, so the test never sets the child's
    // bounds itself.
    label.setSizedChild (&child);
    label.setSize (70, 18);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 70, 18));
    label.setSize (40, 12);
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (0, 0, 40, 12));
}
