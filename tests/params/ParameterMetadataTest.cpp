#include "params/ParameterMetadata.h"
#include "params/GuiDocument.h"
#include "params/ParameterNumbers.h"
#include "params/ProcessorParameterStore.h"
#include "support/XmlParsing.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (ParameterMetadata, ReadsEveryParameterUsablyHoweverTheDocumentIsWrong)
{
    struct Case
    {
        const char* element;
        float minimum, maximum, defaultValue, skew;
    };
    // clang-format off
    const Case cases[]{
        { "<parameter/>",                                                              0, 1, 0, 1 },
        { "<parameter><min>20</min><max>200</max><default>50</default><skew>0.5</skew></parameter>",
                                                                                       20, 200, 50, 0.5f },
        { "<parameter><values min='-12' max='12' default='3'/></parameter>",           -12, 12, 3, 1 },
        // `values` overrides only what it names.
        { "<parameter><min>5</min><max>9</max><values default='7'/></parameter>",      5, 9, 7, 1 },
        // Numbers that are no finite float keep the field's default.
        { "<parameter><min>1e999</min><max>nan</max><default>-1e999</default></parameter>", 0, 1, 0, 1 },
        { "<parameter><skew>1e60</skew></parameter>",                                  0, 1, 0, 1 },
        // A skew that is not positive has no positions.
        { "<parameter><skew>0</skew></parameter>",                                     0, 1, 0, 1 },
        { "<parameter><skew>-2</skew></parameter>",                                    0, 1, 0, 1 },
        // An empty or upside-down range is one unit wide from its minimum.
        { "<parameter><min>4</min><max>4</max><default>4</default></parameter>",       4, 5, 4, 1 },
        { "<parameter><min>10</min><max>2</max></parameter>",                          10, 11, 10, 1 },
        // The default lies in the range.
        { "<parameter><min>0</min><max>10</max><default>50</default></parameter>",     0, 10, 10, 1 },
        { "<parameter><min>0</min><max>10</max><default>-3</default></parameter>",     0, 10, 0, 1 },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        const auto element = parseXmlSafely (c.element);
        ASSERT_NE (element, nullptr);
        const auto m = ParameterMetadata::fromElement (*element);
        EXPECT_EQ (m.minimum, c.minimum);
        EXPECT_EQ (m.maximum, c.maximum);
        EXPECT_EQ (m.defaultValue, c.defaultValue);
        EXPECT_EQ (m.skew, c.skew);
    }
}

TEST (ParameterMetadata, HostNameIsThePnameElseTheName)
{
    EXPECT_EQ (
        ParameterMetadata::fromElement (*parseXmlSafely ("<parameter name='Decay' pname='Body Decay'/>")).hostName,
        "Body Decay");
    EXPECT_EQ (ParameterMetadata::fromElement (*parseXmlSafely ("<parameter name='Decay'/>")).hostName, "Decay");
}

// Every parameter the shipped document defines, walked: each one's metadata is usable and
// its normalised positions and texts agree with its range.
TEST (ShippedParameterTable, EveryParameterHasAUsableRangeDefaultAndText)
{
    ProcessorParameterStore store;
    ASSERT_TRUE (store.buildFromDocument (getXmlConfiguration()));
    ASSERT_EQ (store.getNumBuiltParameters(), (int) Param::count);

    for (int n = 0; n < store.getNumBuiltParameters(); ++n)
    {
        const auto& m = store.getMetadata (n);
        SCOPED_TRACE (store.getKey (n));
        EXPECT_EQ (store.getKey (n), juce::String (Param::keys[(size_t) n].data(), Param::keys[(size_t) n].size()));

        EXPECT_TRUE (std::isfinite (m.minimum) && std::isfinite (m.maximum) && std::isfinite (m.defaultValue));
        EXPECT_LT (m.minimum, m.maximum);
        EXPECT_GT (m.skew, 0.0f);
        EXPECT_GE (m.defaultValue, m.minimum);
        EXPECT_LE (m.defaultValue, m.maximum);

        // The store starts from the document.
        EXPECT_EQ (store.getValue (n), m.defaultValue);
        EXPECT_EQ (store.getMinimum (n), m.minimum);
        EXPECT_EQ (store.getMaximum (n), m.maximum);
        EXPECT_EQ (store.getSkew (n), m.skew);

        EXPECT_EQ (store.toNormalised (n, m.minimum), 0.0f);
        EXPECT_EQ (store.toNormalised (n, m.maximum), 1.0f);
        const auto position = store.toNormalised (n, m.defaultValue);
        EXPECT_NEAR (store.fromNormalised (n, position), m.defaultValue, 1.0e-4f * (m.maximum - m.minimum));

        // The default's text reads back as a value in the range, and a hosted parameter has a name.
        const auto text = store.getValueText (n, m.defaultValue);
        EXPECT_TRUE (text.isNotEmpty());
        const auto readBack = store.getValueForText (n, text);
        ASSERT_TRUE (readBack.has_value()) << text;
        EXPECT_NEAR (*readBack, m.defaultValue, 0.01f * (m.maximum - m.minimum)) << text;
        if (const auto slot = store.getSlotOfParameter (n); slot >= 0)
        {
            EXPECT_EQ (store.getParameterName (slot), m.hostName);
            EXPECT_TRUE (m.hostName.isNotEmpty());
        }
    }
}
