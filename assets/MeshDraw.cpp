// Drawing a model in immediate mode: the ordinary draw, each component posed by
// its attribute entry and coloured by its materials (or by one colour source),
// and the exploding draw, in which every polygon flies off on its own.
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "platform/GLContext.h"
#include "platform/Random.h"

#include <GL/gl.h>
#include <array>

namespace {

// What one draw of a model keeps track of across its objects: the room left on
// the modelview stack, which is only some thirty deep (a model nested deeper
// keeps its matrices on our own stack instead, so that the caller always gets
// the stack back as it gave it), and whether texturing is switched on.
class TDrawContext {
public:
    TDrawContext() {
        GLint depth = 0, max = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &max);
        free_ = max - depth;
        textureOn_ = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    }

    void TextureOn() { textureOn_ = true; }
    // An untextured polygon after a textured one (of this object or of a
    // parent) must not pick up the texture still switched on.
    void TextureOff() {
        if (textureOn_) glDisable(GL_TEXTURE_2D);
        textureOn_ = false;
    }
    void TextureDisabled() { textureOn_ = false; }

    class TSaved {
    public:
        explicit TSaved(TDrawContext& context) : context_(context) {
            if (context_.free_ > 0) {
                --context_.free_;
                pushed_ = true;
                glPushMatrix();
            } else {
                glGetFloatv(GL_MODELVIEW_MATRIX, matrix_.data());
            }
        }
        ~TSaved() {
            if (pushed_) {
                glPopMatrix();
                ++context_.free_;
            } else {
                glLoadMatrixf(matrix_.data());
            }
        }
        TSaved(const TSaved&) = delete;
        TSaved& operator=(const TSaved&) = delete;

    private:
        TDrawContext& context_;
        bool pushed_ = false;
        std::array<float, 16> matrix_{};
    };

private:
    int32_t free_ = 0;
    bool textureOn_ = false;
};

GLenum PrimitiveFor(size_t corners) {
    if (corners == 3) return GL_TRIANGLES;
    if (corners == 4) return GL_QUADS;
    return GL_POLYGON;
}

bool InRange(int32_t index, int32_t count) {
    return index >= 0 && index < count;
}

// A corner that names no vertex has no place to be drawn: such a polygon is left out.
bool CornersHaveVertices(const TACObject& object, const TACSurface& surface) {
    const int32_t count = object.VertexCount();
    for (const TACRef& ref : surface.Refs)
        if (!InRange(ref.Vertex, count)) return false;
    return true;
}

const float* VertexOf(const TACObject& object, const TACRef& ref) {
    return (*object.Vertices)[ref.Vertex].data();
}

// A corner without a texture coordinate of its own samples the texture's corner.
void TexCoordOf(const TACObject& object, const TACRef& ref) {
    if (InRange(ref.TexCoord, object.TexCoordCount())) {
        const TVertex3& uv = (*object.TexCoords)[ref.TexCoord];
        glTexCoord2f(uv[0], uv[1]);
    } else {
        glTexCoord2f(0, 0);
    }
}

// The material at a 1-based position of the model's list; none outside the list.
const TACMaterial* MaterialAt(const TMesh* mesh, int32_t position) {
    if (!mesh || position < 1 || position > static_cast<int32_t>(mesh->Materials.size())) return nullptr;
    return mesh->Materials[static_cast<size_t>(position - 1)].get();
}

bool Textured(const TACMaterial* material) {
    return material && material->HasTexture != 0 && material->Texture != nullptr;
}


void RotateIfTurned(float angle, float x, float y, float z) {
    if (angle != 0) glRotatef(angle, x, y, z);
}

const GLint Shininess = 127;
const GLfloat White[4] = {1, 1, 1, 1};

// A position beyond the model's list changes nothing: the polygon keeps the
// material before it, as one without a material does.
void SetMaterialColour(const TACMaterial& material) {
    glColor4f(material.DrawColour[0], material.DrawColour[1], material.DrawColour[2], material.Alpha);
    glMaterialiv(GL_FRONT_AND_BACK, GL_SHININESS, &Shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, White);
}

enum class TWay { Textured, Flat, Smooth };

// A polygon's corners as the triangles of a fan about its first corner,
// inside a glBegin(GL_TRIANGLES) the caller opened. Polygons and quads are
// sent as the triangles they are drawn as anyway, so that the split is ours
// and the same in both ways of drawing below; a corner without a vertex normal
// of its own is lit by the face.
//
// Only the polygon's own sides are edges: the fan's diagonals are flagged off,
// so that the wireframe view outlines a quad as a quad. The flag of a corner
// marks the side that starts at it, and the last corner sent always starts a
// side of the polygon, so the flag is left on for whatever is drawn next (a
// compiled list ends the same way, since it records the flags with the corners).
void EmitTriangles(const TACObject& object, const TACSurface& surface, TWay way, int32_t normalCount) {
    const size_t n = surface.Refs.size();
    if (n < 3) return;
    if (way != TWay::Smooth) glNormal3fv(surface.Normal.data());
    auto corner = [&](const TACRef& ref, bool side) {
        glEdgeFlag(side ? GL_TRUE : GL_FALSE);
        if (way == TWay::Textured)
            TexCoordOf(object, ref);
        else if (way == TWay::Smooth)
            glNormal3fv(InRange(ref.Normal, normalCount) ? (*object.Normals)[ref.Normal].data()
                                                         : surface.Normal.data());
        glVertex3fv(VertexOf(object, ref));
    };
    // Triangle (0, k, k + 1): the side k to k + 1 is the polygon's own; 0 to k
    // only in the first triangle and k + 1 back to 0 only in the last.
    for (size_t k = 1; k + 1 < n; ++k) {
        corner(surface.Refs[0], k == 1);
        corner(surface.Refs[k], true);
        corner(surface.Refs[k + 1], k + 2 == n);
    }
}

// The callers note that texturing is on.
void BindRepeatingLinear(const TGameTexture& texture) {
    glBindTexture(GL_TEXTURE_2D, texture.GLTexture);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

// Everything a textured polygon of the ordinary draw needs set.
void SetTextureState(const TGameTexture& texture) {
    BindRepeatingLinear(texture);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

// One glBegin for every polygon, as the polygons come: the reference picture
// that the compiled lists must match.
void DrawSurfacesImmediate(const TACObject& object, const TMesh* mesh, uint8_t useColour, TDrawContext& context) {
    const TACMaterial* current = nullptr;
    int32_t currentPosition = -1;
    const int32_t normalCount = object.NormalCount();
    for (const TACSurface& surface : object.Surfaces) {
        const int32_t m = surface.Material;
        if (m > 0 && m != currentPosition && useColour == 0) {
            if (const TACMaterial* material = MaterialAt(mesh, m)) {
                currentPosition = m;
                current = material;
                SetMaterialColour(*material);
            }
        }
        if (!CornersHaveVertices(object, surface)) continue;
        const TWay way = Textured(current) ? TWay::Textured : object.Smooth == 0 ? TWay::Flat : TWay::Smooth;
        if (way == TWay::Textured) {
            SetTextureState(*current->Texture);
            context.TextureOn();
        } else {
            context.TextureOff();
        }
        glBegin(GL_TRIANGLES);
        EmitTriangles(object, surface, way, normalCount);
        glEnd();
    }
}

// The same calls as the immediate draw, except that the polygons of one
// material and one way of drawing share a glBegin: triangles drawn in one
// primitive are the triangles drawn one by one, and nothing between them
// changes any state. Answers the texturing it leaves behind (-1: as before).
int8_t EmitBatchedSurfaces(const TACObject& object, const TMesh* mesh, uint8_t useColour) {
    const TACMaterial* current = nullptr;
    int32_t currentPosition = -1;
    const int32_t normalCount = object.NormalCount();
    int8_t texture = -1;
    bool open = false;
    TWay openWay = TWay::Flat;
    auto close = [&] {
        if (open) glEnd();
        open = false;
    };
    for (const TACSurface& surface : object.Surfaces) {
        const int32_t m = surface.Material;
        if (m > 0 && m != currentPosition && useColour == 0) {
            if (const TACMaterial* material = MaterialAt(mesh, m)) {
                close();
                currentPosition = m;
                current = material;
                SetMaterialColour(*material);
            }
        }
        if (!CornersHaveVertices(object, surface) || surface.Refs.size() < 3) continue;
        const TWay way = Textured(current) ? TWay::Textured : object.Smooth == 0 ? TWay::Flat : TWay::Smooth;
        if (open && way != openWay) close();
        if (!open) {
            if (way == TWay::Textured) {
                SetTextureState(*current->Texture);
                texture = 1;
            } else if (texture != 0) {
                // The texturing left on by what was drawn before is not known here.
                glDisable(GL_TEXTURE_2D);
                texture = 0;
            }
            glBegin(GL_TRIANGLES);
            open = true;
            openWay = way;
        }
        EmitTriangles(object, surface, way, normalCount);
    }
    close();
    return texture;
}

void DeleteCompiled(TACObject::TCompiled& c) {
    // A list of a context that is gone went with it.
    if (c.List != 0 && c.Generation == platform::GLContextGeneration()) glDeleteLists(c.List, 1);
    c = TACObject::TCompiled{};
}

// The object's polygons from its compiled list, compiling it first when this
// context has none. The list leaves the current colour as the immediate draw
// would, so the kids drawn after it see the same state.
void DrawSurfacesCompiled(TACObject& object, const TMesh* mesh, uint8_t useColour, TDrawContext& context) {
    if (object.Surfaces.empty()) return;
    TACObject::TCompiled& c = object.Compiled[useColour == 1 ? 1 : 0];
    if (c.List == 0 || c.Generation != platform::GLContextGeneration()) {
        DeleteCompiled(c);
        const GLuint list = glGenLists(1);
        if (list == 0) return DrawSurfacesImmediate(object, mesh, useColour, context);
        glNewList(list, GL_COMPILE);
        c.TextureAfter = EmitBatchedSurfaces(object, mesh, useColour);
        glEndList();
        c.List = list;
        c.Generation = platform::GLContextGeneration();
    }
    glCallList(c.List);
    if (c.TextureAfter == 1)
        context.TextureOn();
    else if (c.TextureAfter == 0)
        context.TextureDisabled();
}

void DrawObject(TACObject& object, const TMesh* mesh, uint8_t useColour, const TACMaterial* colourSource,
                const TACLocalAttributesArray& attributes, TDrawContext& context) {
    if (object.IsDatum == 1) return;
    // A slot beyond the instance's array has no entry: the object is drawn without one.
    const TACLocalAttributes* entry = nullptr;
    if (object.Slot >= 0 && static_cast<size_t>(object.Slot) < attributes.size())
        entry = &attributes[static_cast<size_t>(object.Slot)];
    if (entry && entry->Visible == 0) return;

    TDrawContext::TSaved saved(context);
    glEnable(GL_COLOR_MATERIAL);
    if (useColour == 1 && colourSource) glColor4fv(colourSource->DrawColour.data());
    if (entry) {
        RotateIfTurned(entry->RotationParent[0], 1, 0, 0);
        RotateIfTurned(entry->RotationParent[1], 0, 1, 0);
        RotateIfTurned(entry->RotationParent[2], 0, 0, 1);
    }
    glTranslatef(object.Centre[0], object.Centre[1], object.Centre[2]);
    if (entry) {
        RotateIfTurned(entry->RotationLocal[0], 1, 0, 0);
        RotateIfTurned(entry->RotationLocal[1], 0, 1, 0);
        RotateIfTurned(entry->RotationLocal[2], 0, 0, 1);
        glScalef(entry->Scale[0], entry->Scale[1], entry->Scale[2]);
        glTranslatef(entry->Translation[0], entry->Translation[1], entry->Translation[2]);
    }

    if (CompiledDrawing())
        DrawSurfacesCompiled(object, mesh, useColour, context);
    else
        DrawSurfacesImmediate(object, mesh, useColour, context);

    for (auto& kid : object.Kids)
        if (kid) DrawObject(*kid, mesh, useColour, colourSource, attributes, context);
    glDisable(GL_TEXTURE_2D);
    context.TextureDisabled();
}

void DrawObjectExploding(TACObject& object, const TMesh* mesh, int32_t rate, float t, TDrawContext& context) {
    glDisable(GL_COLOR_MATERIAL);
    TDrawContext::TSaved saved(context);
    glTranslatef(object.Centre[0], object.Centre[1], object.Centre[2]);

    const TACMaterial* current = nullptr;
    int32_t currentPosition = -1;
    platform::TRandom& rng = platform::Rng();
    for (TACSurface& surface : object.Surfaces) {
        const int32_t m = surface.Material;
        if (m > 0 && m != currentPosition) {
            if (const TACMaterial* material = MaterialAt(mesh, m)) {
                currentPosition = m;
                current = material;
                glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material->DrawColour.data());
            }
        }
        if (surface.Kind == 255) continue;
        const int32_t r = rng.Random(1000);
        // Marked now, drawn this once more.
        if (static_cast<float>(rate) * t > static_cast<float>(r)) surface.Kind = 255;
        if (!CornersHaveVertices(object, surface)) continue;

        TDrawContext::TSaved flight(context);
        glRotatef(surface.Spin[0] * t, 0, 1, 0);
        glRotatef(surface.Spin[1] * t, 1, 0, 0);
        glRotatef(surface.Spin[2] * t, 0, 0, 1);
        glTranslatef(surface.Velocity[0] * t, surface.Velocity[1] * t, surface.Velocity[2] * t);
        const bool textured = Textured(current);
        if (textured) {
            BindRepeatingLinear(*current->Texture);
            context.TextureOn();
        } else {
            context.TextureOff();
        }
        glBegin(PrimitiveFor(surface.Refs.size()));
        glNormal3fv(surface.Normal.data());
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
        for (const TACRef& ref : surface.Refs) {
            if (textured) TexCoordOf(object, ref);
            glVertex3fv(VertexOf(object, ref));
        }
        glEnd();
    }

    for (auto& kid : object.Kids)
        if (kid) DrawObjectExploding(*kid, mesh, rate, t, context);
    glDisable(GL_TEXTURE_2D);
    context.TextureDisabled();
}

bool compiledDrawing = true;

} // namespace

void SetCompiledDrawing(bool on) { compiledDrawing = on; }
bool CompiledDrawing() { return compiledDrawing; }

TACObject::~TACObject() { ForgetCompiled(); }

void TACObject::ForgetCompiled() {
    for (TCompiled& c : Compiled) DeleteCompiled(c);
}

void TACObject::Draw(uint8_t UseColour, const TACMaterial* ColourSource,
                     const TACLocalAttributesArray& Attributes) {
    TDrawContext context;
    DrawObject(*this, Mesh, UseColour, ColourSource, Attributes, context);
}

void TACObject::DrawExploding(int32_t Rate, float T) {
    TDrawContext context;
    DrawObjectExploding(*this, Mesh, Rate, T, context);
}

void TMesh::Draw(uint8_t UseColour, const TACMaterial* ColourSource,
                 const TACLocalAttributesArray& Attributes) {
    if (!Root) return;
    TDrawContext context;
    DrawObject(*Root, this, UseColour, ColourSource, Attributes, context);
}

void TMesh::DrawExploding(float T) {
    if (!Root) return;
    TDrawContext context;
    DrawObjectExploding(*Root, this, 25, T, context);
}
