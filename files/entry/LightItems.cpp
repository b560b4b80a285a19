// Light items in both directions. Factors and colour values keep every
// digit they hold; a colour with a component beyond a byte is left out
// aloud.
#include "files/entry/LightItems.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "document/QuaternionParameters.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/TextWriter.h"
#include "foundation/Util.h"

// Turns the settings of one light into "light<digit><name>=value" items and reads such items back
// into the light block. Writing compares each setting with an optional default block and passes
// what differs to the text writer. Reading takes the light number from the key's sixth character,
// lowercases the rest and uses it to choose the array and the value's form: vector, colour, flag
// or factor. Values that fail to parse leave their setting as it was, yet the key still counts as
// consumed.
int PackedColour(const uint8_t* rgb)
{
    // Red ends up in the highest byte: 255, 128, 0 gives 16711680 + 32768 + 0 = 0xFF8000.
    return rgb[0] * 65536 + rgb[1] * 256 + rgb[2];
}

void SetPackedColour(uint8_t* rgb, int colour)
{
    // The masks drop bits above the lowest 24, so a value with a fourth byte still yields three
    // plain components.
    rgb[0] = (uint8_t)((colour >> 16) & 0xFF);
    rgb[1] = (uint8_t)((colour >> 8) & 0xFF);
    rgb[2] = (uint8_t)(colour & 0xFF);
}

namespace {

void WriteFlag(TextWriter& writer, int light, const char* name, int value, const int* old)
{
    // Without a default to compare with, the item is written whatever its value; the factor and
    // colour writers follow the same rule.
    if (!old || *old != value)
        writer.WriteItem(EntryFormat("light%d%s=%s", light, name, YesNo(value)).c_str());
}

void WriteFactor(TextWriter& writer, int light, const char* name, double value, const double* old)
{
    if (!old || *old != value)
        writer.WriteItem((EntryFormat("light%d%s=", light, name) + ExactNumber("%.2lg", value)).c_str());
}

void WriteColour(TextWriter& writer, int light, const char* name, const uint8_t* rgb, const uint8_t* old)
{
    if (!old || memcmp(old, rgb, 3) != 0)
        writer.WriteItem(EntryFormat("light%d%s=%d/%d/%d", light, name, rgb[0], rgb[1], rgb[2]).c_str());
}

}  // namespace

void WriteLightItems(TextWriter& writer, const LightBlock& l, const LightBlock* d, int i)
{
    // The flags are stored as bytes but WriteFlag wants a pointer to int, so each default is
    // widened into this variable. Reusing it works because each call is done with it before the
    // next assignment.
    int old;
    WriteFlag(writer, i, "Enabled", l.enabled[i], d ? &(old = d->enabled[i]) : nullptr);
    WriteFlag(writer, i, "Shadow", l.shadow[i], d ? &(old = d->shadow[i]) : nullptr);
    WriteFlag(writer, i, "Relative", l.relative[i], d ? &(old = d->relative[i]) : nullptr);
    // The comparison is by bytes, so 0 and -0 count as different positions.
    if (!d || memcmp(d->position[i], l.position[i], sizeof l.position[i]) != 0)
        writer.WriteItem(EntryFormat("light%dPos=%.14lg/%.14lg/%.14lg", i, l.position[i][0], l.position[i][1],
                                     l.position[i][2])
                             .c_str());
    WriteColour(writer, i, "Color", l.colour[i], d ? d->colour[i] : nullptr);
    WriteColour(writer, i, "SpecularColor", l.specular[i], d ? d->specular[i] : nullptr);
    WriteFactor(writer, i, "Intensity", l.intensity[i], d ? &d->intensity[i] : nullptr);
    WriteFactor(writer, i, "Ambient", l.ambient[i], d ? &d->ambient[i] : nullptr);
    WriteFactor(writer, i, "Diffuse", l.diffuse[i], d ? &d->diffuse[i] : nullptr);
    WriteFactor(writer, i, "Shiny", l.shiny[i], d ? &d->shiny[i] : nullptr);
    WriteFactor(writer, i, "Specular", l.specularStrength[i], d ? &d->specularStrength[i] : nullptr);
    WriteFactor(writer, i, "Reflection", l.reflection[i], d ? &d->reflection[i] : nullptr);
}

bool ReadVector(const char* value, double* out, int count)
{
    double v[4] = {0, 0, 0, 0};
    // The local array holds four components, so a larger count must not reach the copy loop.
    if (count > 4)
        count = 4;
    int given = 0;
    if (!ReadRealParts(value, v, 4, &given) || given < 1)
        return false;
    // Components the text lacks are copied as the zeros v began with: "1/2" with a count of 3
    // gives 1, 2, 0.
    for (int k = 0; k < count; ++k)
        out[k] = v[k];
    return true;
}

bool ReadLightKey(LightBlock& lights, const LightColourValues* colourValues, const char* key, const char* value)
{
    if (!StartsWith(key, "light") || !isdigit((unsigned char)key[5]))
        return false;
    int i = key[5] - '0';
    // Digits 8 and 9 would index past the eight lights, so such keys are consumed without storing
    // anything.
    if (i > 7)
        return true;
    // Only one digit is the number: "light12pos" means light 1 with the name "2pos", which matches
    // nothing and is passed over.
    std::string rest = key + 6;
    for (char& c : rest)
        c = (char)tolower((unsigned char)c);
    double d;
    if (rest == "pos") {
        ReadVector(value, lights.position[i], 3);
    } else if (rest == "color" || rest == "specularcolor") {
        int rgb[3];
        uint8_t* target = rest == "color" ? lights.colour[i] : lights.specular[i];
        int n = 0;
        if (!ReadIntParts(value, rgb, 3, &n))
            return true;
        // Every component is checked before the first is stored, so 10/300/5 changes none of the
        // three.
        for (int k = 0; k < n; ++k)
            if (rgb[k] < 0 || rgb[k] > 255) {
                SayItemRefused("lies outside 0 to 255");
                return true;
            }
        for (int k = 0; k < n; ++k)
            target[k] = (uint8_t)rgb[k];
    } else if (rest == "enabled" || rest == "relative" || rest == "shadow") {
        uint8_t* flags = rest == "enabled" ? lights.enabled : rest == "relative" ? lights.relative : lights.shadow;
        // Any value but "yes", in whatever case, clears the flag.
        flags[i] = _stricmp(value, "yes") == 0 ? 1 : 0;
    } else {
        static const char* const kFactors[] = {"intensity", "ambient", "diffuse", "shiny", "specular", "reflection"};
        double* factors[] = {lights.intensity,        lights.ambient,         lights.diffuse,
                             lights.shiny,            lights.specularStrength, lights.reflection};
        static const char* const kColourValues[] = {"intenssat", "intenslum", "specularsat", "specularlum"};
        // The key is found before its value is read: a key of no light
        // setting is passed by whatever its value.
        double* target = nullptr;
        // Names and arrays are paired by index, so both lists must keep the same order.
        for (int k = 0; k < 6; ++k)
            if (rest == kFactors[k])
                target = &factors[k][i];
        for (int k = 0; colourValues && k < 4; ++k)
            if (rest == kColourValues[k] && colourValues->values[k])
                target = &colourValues->values[k][i];
        if (target && ReadRealValue(value, &d))
            *target = d;
    }
    return true;
}
