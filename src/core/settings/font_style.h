#pragma once

// The style of a font as a number (the floating-note default `FStyle`, and
// the four flags of a font section read together): bold 1, italic 2,
// underline 4, strikeout 8. Other bits are ignored.
struct FontStyle
{
    enum Bit : int
    {
        BoldBit = 1,
        ItalicBit = 2,
        UnderlineBit = 4,
        StrikeoutBit = 8
    };

    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;

    static constexpr FontStyle fromBits(int bits)
    {
        return { (bits & BoldBit) != 0, (bits & ItalicBit) != 0, (bits & UnderlineBit) != 0,
            (bits & StrikeoutBit) != 0 };
    }
    constexpr int bits() const
    {
        return (bold ? BoldBit : 0) | (italic ? ItalicBit : 0) | (underline ? UnderlineBit : 0)
            | (strikeout ? StrikeoutBit : 0);
    }
    // Styles are only ever added when a font is loaded: a flag missing from
    // the file leaves the style the font already has.
    constexpr FontStyle operator|(FontStyle other) const { return fromBits(bits() | other.bits()); }

    friend constexpr bool operator==(FontStyle, FontStyle) = default;
};
