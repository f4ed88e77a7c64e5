// The theme catalogue: which theme a value selects, and the text colours each theme sets.
#include <gtest/gtest.h>

#include "theme/ThemeCatalogue.h"

using namespace corvane::theme;

namespace {

// An OLE colour holds blue in its high byte.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    // Each part must be within 0 to 255, or it spills into its neighbour. For example rgb(62, 106,
    // 184) is 0xB86A3E: 184 is B8, 106 is 6A and 62 is 3E.
    return b << 16 | g << 8 | r;
}

}  // namespace

TEST(ThemeCatalogue, ValuesSelectTypesAndUnknownOnesFallBackToBlackWithoutColours) {
    const struct {
        int32_t value;
        const char* type;
        bool setsColours;
    } cases[] = {
        {0, "BLACK", true},  {1, "BLUE", true},    {2, "SILVER", true},
        {3, "BLACK", false}, {-1, "BLACK", false}, {7, "BLACK", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The two lookups treat an unknown value differently: for 3, resourceTypeFor still names
        // "BLACK", so there are pictures to load, while findTheme gives null, so there are no
        // colours to set.
        EXPECT_EQ(resourceTypeFor(c.value), c.type);
        EXPECT_EQ(findTheme(c.value) != nullptr, c.setsColours);
    }
    EXPECT_EQ(themeInfo(ThemeEnum::Silver).name, "Silver");
}

TEST(ThemeCatalogue, ColourTableInTheOrderItIsSet) {
    const struct {
        ColourTarget target;
        const char* name;
        // False for the two tab caption colours, which the control keeps in its state; the other
        // rows name an element whose text colour is set.
        bool isElement;
        uint32_t black, blue, silver;
    } expected[] = {
        {ColourTarget::TituloText, "Titulo", true, rgb(255, 255, 255), rgb(105, 112, 121),
         rgb(92, 98, 106)},
        {ColourTarget::Titulo2Text, "Titulo2", true, rgb(138, 209, 255), rgb(62, 106, 184),
         rgb(62, 106, 184)},
        {ColourTarget::CatCaptionText, "Cat_Caption", true, rgb(255, 255, 255), rgb(62, 106, 184),
         rgb(92, 98, 106)},
        {ColourTarget::TabCaptionColor, "tabCaptionColor", false, rgb(255, 255, 255),
         rgb(21, 66, 139), rgb(92, 98, 106)},
        {ColourTarget::ActiveTabCaptionColor, "activeTabCaptionColor", false, rgb(0, 0, 0),
         rgb(21, 66, 139), rgb(92, 98, 106)},
        // Black's item captions take the system's window text colour.
        {ColourTarget::ButtonCaptionText, "Button_Caption", true, 0x80000008, rgb(21, 66, 139),
         rgb(92, 98, 106)},
    };
    const auto table = themeColours();
    // This has to stop the test on a mismatch, because the loop runs to the table's size and would
    // read past the end of the expected rows if the table were longer.
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        // Rows are compared by index, so moving a row in the catalogue fails here even if its
        // colours are unchanged.
        EXPECT_EQ(table[i].target, expected[i].target);
        EXPECT_EQ(table[i].name, expected[i].name);
        EXPECT_EQ(table[i].isElement, expected[i].isElement);
        EXPECT_EQ(table[i].in(ThemeEnum::Black), expected[i].black);
        EXPECT_EQ(table[i].in(ThemeEnum::Blue), expected[i].blue);
        EXPECT_EQ(table[i].in(ThemeEnum::Silver), expected[i].silver);
    }
}
