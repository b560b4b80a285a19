// POV-Ray scenes: the height field as a height_field object on its two
// images with camera, water, lights, sky and fog as the view sets them,
// and a quaternion as a julia_fractal. The scenes are examples to start
// from; what matters is the object with its files.
#include "document/TypeParameters.h"
#include "view3d/Export3D.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "compiler/FormulaSymbol.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "files/image/ImageWrite.h"
#include "foundation/FileUtil.h"
#include "view3d/GLScene.h"
#include "document/Parameters3D.h"

namespace {

// Writes two kinds of scene as plain text through one FILE that OpenScene opens and CloseScene
// finishes; these two set WorkerErrorCode to 1 and 2. ExportPovHeightField calls the Write
// functions in the order the blocks stand in the scene, and one flag, taken from Mode3D, chooses
// between the stored OpenGL settings and largely fixed values for the software view.
// ExportPovQuaternion writes its julia_fractal itself from the type's parameters. In the OpenGL
// case stored z coordinates change sign on the way out, because POV-Ray's axes are left-handed and
// OpenGL's are right-handed.
FILE* OpenScene(const char* path)
{
    FILE* file = OpenReplacement(path, "w");
    if (!file)
        WorkerErrorCode = 1;
    return file;
}

// The scene writers return nothing, so FinishReplacement is always told to go ahead, and its
// answer alone decides success.
bool CloseScene(FILE* file, const char* path)
{
    if (!FinishReplacement(file, path, true)) {
        WorkerErrorCode = 2;
        return false;
    }
    return true;
}

// The list has to end in nullptr, the only thing that stops the loop. fputs takes the text as it
// stands, so a percent sign needs no doubling.
void Lines(FILE* file, const char* const* lines)
{
    for (; *lines; ++lines)
        fputs(*lines, file);
}

void WriteHead(FILE* file)
{
    static const char* const head[] = {
        "// ----------------------------------------------------------------------------\n",
        "// A scene exported by Spiralix.\n",
        "// It is an example: camera, water, lights, sky and fog are only there to show\n",
        "// the object. The important part is the height field and its two PNG files in\n",
        "// the folder beside this scene: the colours (_img.png) and the heights\n",
        "// (_fld.png, red the high and green the low byte of each height).\n",
        "// ----------------------------------------------------------------------------\n\n",
        "#version 3.1;\n",
        "global_settings { assumed_gamma 2.2 }\n\n",
        "global_settings { ambient_light rgb<1, 1, 1> }\n\n",
        "#include \"colors.inc\"\n\n",
        nullptr};
    Lines(file, head);
}

void WriteCamera(FILE* file, const Parameters3D& p, bool openGL)
{
    fputs("camera {\n", file);
    if (openGL) {
        // Position, up vector and target all get the same z flip; leaving one out would mirror
        // part of the view.
        fprintf(file, "\tlocation <%.2lf, %.2lf, %.2lf>\n", p.GLObsX, p.GLObsY, -p.GLObsZ);
        fprintf(file, "\tsky <%.3lf, %.3lf, %.3lf>\n", p.GLObsTopX, p.GLObsTopY, -p.GLObsTopZ);
        fprintf(file, "\tlook_at <%.2lf, %.2lf, %.2lf>\n", p.ViewpointX, p.ViewpointY, -p.ViewpointZ);
    } else {
        // The rotate swings the camera about the origin and keeps it 20 units away: an
        // ObserverVAngle of 45 becomes 30 degrees and lifts it to about <0, 10, -17.3>.
        fprintf(file, "\tlocation <0,0,-20>\n\tsky <0,1,0>\n\tlook_at <0,0,0>\n\trotate <%.2lf,0,0>\n",
                p.ObserverVAngle / 1.5);
    }
    fputs("}\n\n\n", file);
}

void WriteWater(FILE* file, const Parameters3D& p, bool openGL)
{
    fputs("// The water: a plane with small waves that mirrors the sky.\n", file);
    // Only the OpenGL settings can switch the water off. The block is still written, inside a
    // POV-Ray comment, so both comment marks depend on this one flag.
    const bool off = openGL && p.WaterType == 0;
    if (off) {
        fputs("// No water enabled in Spiralix. To enable it uncomment the following statement\n", file);
        fputs("/*\n", file);
    }
    if (openGL)
        fprintf(file, "plane { y, %.2lf\n", p.WaterLevel);
    else
        fputs("plane { y, 0\n", file);
    static const char* const body[] = {"\tpigment { Aquamarine }\n", "\tnormal {\n", "\t\twaves 0.06\n",
                                       "\t\tfrequency 5000.0\n", "\t\tscale 1000.0\n", "\t}\n", "\tfinish {\n",
                                       "\t\tambient 0.1\n", "\t\tdiffuse 0.1\n", "\t\treflection 0.8\n", "\t}\n",
                                       "}\n", nullptr};
    Lines(file, body);
    if (off)
        fputs("*/\n", file);
}

void WriteLights(FILE* file, const Parameters3D& p, bool openGL)
{
    fputs("// Lets define the light sources just as they have been defined and positioned in Spiralix ... \n\n",
          file);
    // The stored lights are used for the OpenGL view; the software view gets one fixed light above
    // and in front of the field.
    if (!openGL) {
        static const char* const fixed[] = {"light_source {\n", "\t<0,50,-50>\n", "\tcolor rgb<1, 1, 1>\n",
                                            "\tarea_light <5,0,0> , <0,5,0> , 3 , 3\n", "\tadaptive 1\n\tjitter\n}\n",
                                            nullptr};
        Lines(file, fixed);
        return;
    }
    // The flags and coordinates are walked as arrays from their first members, so Parameters3D
    // must keep the eight flags and the 24 doubles adjacent and in order: the third light, i = 2,
    // reads positions 6 to 8.
    const uint8_t* enabled = &p.EnableLight1;
    const double* positions = &p.LightPos1X;
    for (int i = 0; i < 8; ++i) {
        if (!enabled[i])
            continue;
        const double x = positions[3 * i], y = positions[3 * i + 1], z = -positions[3 * i + 2];
        // Two unit vectors across the light's direction span its area.
        double u[3], v[3];
        // The helper axis must not be parallel to the light's direction, or the cross product
        // vanishes. Normally it is y; for a light straight above, such as <0, 10, 0>, it is x,
        // which gives u along z and v along x.
        const bool vertical = fabs(x) < 1e-9 && fabs(z) < 1e-9;
        CrossNormalized(x, y, z, vertical ? 1 : 0, vertical ? 0 : 1, 0, u);
        CrossNormalized(x, y, z, u[0], u[1], u[2], v);
        fputs("light_source {\n", file);
        fprintf(file, "\t<%.2lf,%.2lf,%.2lf>\n", x, y, z);
        fputs("\tcolor rgb<1, 1, 1>\n", file);
        fprintf(file, "\tarea_light <%.2f,%.2f,%.2f> , <%.2f,%.2f,%.2f> , 3 , 3\n", u[0], u[1], u[2], v[0], v[1], v[2]);
        fputs("\tadaptive 1\n\tjitter\n}\n", file);
    }
}

void WriteObject(FILE* file, const Parameters3D& p, bool openGL, const char* name)
{
    fputs("\n// The height field: its heights and its colours come from the two images.\n", file);
    fputs("height_field\n", file);
    fputs("{\n", file);
    fputs("\tpng               // the file type to read...\n", file);
    // The path is relative to the scene and must match the folder and names that
    // PovPackagePictures builds.
    fprintf(file, "\t\"%s_files\\%s_fld.png\"     // the file name to read\n", name, name);
    fputs("\tsmooth        // can be disabled if resolution is high enough...\n", file);
    fputs("\ttexture\n", file);
    fputs("\t{\n", file);
    fputs("\t\tpigment\n", file);
    fputs("\t\t{\n", file);
    fprintf(file,
            "\t\t\timage_map { png \"%s_files\\%s_img.png\" map_type 0 interpolate 4 once }"
            "   // planar map (0), normalized distance interpolation (4), no repetition\n",
            name, name);
    fputs("\t\t\trotate x*90 // lay X-Y image map down onto X-Z height field plane\n", file);
    fputs("\t\t}\n", file);
    fputs("\t}\n", file);
    // A POV-Ray height field fills the unit cube from 0 to 1, so this centres it over the origin
    // before scaling and turning, which both act about the origin.
    fputs("\ttranslate <-0.5,0,-0.5>\n", file);
    if (openGL) {
        // The height gets a fifth of the width: an ObjectSize of 10 gives <20, 4, 20>, the size
        // the software branch writes.
        const double s = 2 * p.ObjectSize;
        fprintf(file, "\tscale <%.2lf,%.2lf,%.2lf>\n", s, s / 5, s);
        // Flipping z reverses turns about x and y but not about z, hence the two minus signs.
        // POV-Ray applies transformations in written order, so these lines cannot be swapped
        // freely.
        fprintf(file, "\trotate <%.2lf,0,0>\n", -p.ObjectRotateX);
        fprintf(file, "\trotate <0,%.2lf,0>\n", -p.ObjectRotateY);
        fprintf(file, "\trotate <0,0,%.2lf>\n", p.ObjectRotateZ);
    } else {
        fputs("\tscale <20,4,20>\n", file);
    }
    fputs("}\n", file);
    fputs("\n\n", file);
}

void WriteSky(FILE* file)
{
    // Later pigments lie over earlier ones, so the cloud layer has to follow the gradient; its
    // transparent entries let the gradient show through.
    static const char* const sky[] = {
        "// The sky: a colour gradient from the horizon up, with clouds over it.\n",
        "sky_sphere\n", "{\n",
        "\tpigment\n", "\t{\n", "\t\tgradient y\n", "\t\tcolor_map\n", "\t\t{\n",
        "\t\t\t[0.0 color rgb <1.0, 0.7, 0.2>]\n",
        "\t\t\t[0.3 color rgb <0.3, 0.5, 0.5>]\n",
        "\t\t\t[0.5 color rgb <0.1, 0.3, 0.5>]\n",
        "\t\t\t[0.8 color rgb <0.3, 0.7, 0.5>]\n",
        "\t\t\t[1.0 color rgb <1.0, 0.7, 0.2>]\n",
        "\t\t}\n", "\t\tscale 1\n", "\t\ttranslate -1\n", "\t}\n",
        "\tpigment {\n", "\t\tbozo\n", "\t\tturbulence 0.2\n", "\t\toctaves 18\n", "\t\tomega 0.6\n",
        "\t\t//lambda 3.4\n", "\t\tcolor_map {\n",
        "\t\t\t[0.0 0.6 color rgbf <1, 1, 1, 1> color rgbf <1, 1, 1, 1>]\n",
        "\t\t\t[0.6 0.8 color rgbf <1, 1, 1, 1> color rgbf <0.9, 0.9, 0.9, 0.2>]\n",
        "\t\t\t[0.8 1.001 color rgbf <0.9, 0.9, 0.9, 0.2> color rgbf <0.7, 0.7, 0.75, 0.0>]\n",
        "\t\t}\n",
        "\t\tquick_colour red 0.5 green 0.5 blue 1.0\n", "\t\tscale <0.4, 0.06, 0.4>\n",
        "\t\ttranslate <0,-1200,0>\n", "\t}\n",
        "}\n\n\n", nullptr};
    Lines(file, sky);
}

void WriteFog(FILE* file, const Parameters3D& p, bool openGL)
{
    static const char fog[] =
        "fog {\n\tdistance 10\n\tcolor rgbft<0.8, 0.8, 0.8, 0.7,0.05>\n\tturbulence 2.0\n\tturb_depth 0.7\n}\n\n\n";
    // With the OpenGL fog off, or in the software view, the same text goes out commented, ready to
    // be enabled by hand.
    if (openGL && p.FogEnabled) {
        fputs(fog, file);
        return;
    }
    fputs("// Do you want some fog? Simply uncomment the fog statement..\n", file);
    fputs("/*\n", file);
    fputs(fog, file);
    fputs("*/\n", file);
}

// The first parameter of the formula with the quaternion data type.
const FormulaSymbol* FirstQuaternionParameter(const NodeList& parameters)
{
    for (ListNode* n = parameters.GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        if (s->dataType == DT_QUATERNION)
            return s;
    }
    return nullptr;
}

int FormulaVariant(const NodeList& parameters)
{
    const FormulaSymbol* s = static_cast<const FormulaSymbol*>(parameters.Find("frmltype"));
    // Truncates the value and maps anything outside 0 to 3 to 0, as a missing parameter does: 2.9
    // gives 2, 7 gives 0.
    int v = s ? (int)s->value[0] : 0;
    return v < 0 || v >= 4 ? 0 : v;
}

}  // namespace

bool ExportPovHeightField(Fractal* f, const char* path, const char* name)
{
    const Parameters3D& p = *f->params3D;
    const bool openGL = p.Mode3D != 0;
    FILE* file = OpenScene(path);
    if (!file)
        return false;
    WriteHead(file);
    WriteCamera(file, p, openGL);
    WriteWater(file, p, openGL);
    WriteLights(file, p, openGL);
    WriteObject(file, p, openGL, name);
    WriteSky(file);
    WriteFog(file, p, openGL);
    return CloseScene(file, path);
}

bool ExportPovQuaternion(Fractal* f, const char* path)
{
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (!q)
        return false;
    FILE* file = OpenScene(path);
    if (!file)
        return false;
    static const char* const head[] = {
        "// ----------------------------------------------------------------------------\n",
        "// A scene exported by Spiralix.\n",
        "// It is an example: background, light and camera only show the object. The\n",
        "// important part is the julia_fractal below.\n",
        "// ----------------------------------------------------------------------------\n\n",
        "#version 3.5;\n\n", "#include \"colors.inc\"\n\n", "#include \"stones1.inc\"\n", "#include \"stones2.inc\"\n\n",
        "global_settings { assumed_gamma 2.2 }\n\n", "global_settings { ambient_light rgb<1, 1, 1> }\n\n",
        "// Lets define the fractal... \n\n", "julia_fractal {\n", nullptr};
    Lines(file, head);
    const NodeList& parameters = q->iteration.parameters;
    const int variant = FormulaVariant(parameters);
    const FormulaSymbol* julia = FirstQuaternionParameter(parameters);
    double c[4] = {0, 0, 0, 0};
    // julia_fractal adds its parameter after the function, and variants 0 and 3 write theirs
    // negated: 0.3 becomes -0.3. Without a quaternion parameter c stays zero.
    for (int i = 0; julia && i < 4; ++i)
        c[i] = (variant == 0 || variant == 3) ? -julia->value[i] : julia->value[i];
    fprintf(file, "\t<%lf,%lf,%lf,%lf>\t// the julia parameter\n", c[0], c[1], c[2], c[3]);
    const bool hypercomplex = _stricmp(q->iteration.entryName, "HComplex") == 0;
    fputs(hypercomplex ? "\thypercomplex\t// you may choose between 'quaternion' and 'hypercomplex' math\n"
                       : "\tquaternion\t// you may choose between 'quaternion' and 'hypercomplex' math\n",
          file);
    // Parity picks the function: variants 0 and 2 are sqr, 1 and 3 cube.
    fputs(variant % 2 == 0 ? "\tsqr\t\t// here you can set a function in order to specify the iteration formula.\n"
                           : "\tcube\t\t// here you can set a function in order to specify the iteration formula.\n",
          file);
    fputs("\t\t// quaternion math supports sqr and cube;\n", file);
    fputs("\t\t// hypercomplex math supports sqr, cube, exp, reciprocal, sin, cos, tan, sinh, cosh, tanh, ln and pwr.\n",
          file);
    fprintf(file, "\tmax_iteration %d\n", q->MaxIter);
    fprintf(file, "\tprecision %d\n", 200);
    // The slice is a plane given by its normal and its distance, the dot product of the unit
    // normal with a point on the plane: normal (0, 0, 0, 1) and base (0, 0, 0, 0.5) give 0.5.
    const double distance = q->Normal_r * q->Base_r + q->Normal_i * q->Base_i + q->Normal_j * q->Base_j +
                            q->Normal_k * q->Base_k;
    fprintf(file, "\tslice <%lf,%lf,%lf,%lf>,%lf\n", q->Normal_r, q->Normal_i, q->Normal_j, q->Normal_k, distance);
    fputs("\ttexture { T_Stone8 }\n", file);
    fputs("\t// The stone texture is only an example;\n", file);
    fputs("\t// any texture of POV-Ray will do.\n", file);
    fputs("}\n\n", file);
    fprintf(file, "background { color rgb <%lf,%lf,%lf> }\n\n", q->BackgroundColor[0] / 255.0,
            q->BackgroundColor[1] / 255.0, q->BackgroundColor[2] / 255.0);
    // Only the first light is written, with its sign turned and pushed out by 1000, so <0, 0, 1>
    // lands at <0, 0, -1000>.
    const double* light = q->lights.position[0];
    fprintf(file, "light_source { <%lf,%lf,%lf> color rgb <.7,.9,1.2> }\n\n", light[0] * -1000, light[1] * -1000,
            light[2] * -1000);
    fputs("camera { perspective \n", file);
    // Location and target change sign like the light; negating one alone would alter the view.
    fprintf(file, "\tlocation <%lf,%lf,%lf>\n", -q->Obs_x, -q->Obs_y, -q->Obs_z);
    fprintf(file, "\tsky <%lf,%lf,%lf>\n", q->top_x, q->top_y, q->top_z);
    fprintf(file, "\tlook_at <%lf,%lf,%lf>\n", -q->Viewpoint_x, -q->Viewpoint_y, -q->Viewpoint_z);
    fputs("}\n", file);
    return CloseScene(file, path);
}
