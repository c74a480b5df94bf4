#pragma once
// The model tree: a model (TMesh) is a list of materials and a tree of
// components (TACObject) holding vertices and polygons. Models are normalised at
// load to a largest extent of 2 units. The per-instance pose of the components
// lives outside the model, in a TACLocalAttributesArray that the sprite scripts
// write and the drawer reads.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TTextureManager;
class TGameTexture;
class TMesh;
class TVRMLScene;

using TVertex3 = std::array<float, 3>;
// Vertex data is loaded once and then shared by every copy of a model.
using TVertexArray = std::shared_ptr<std::vector<TVertex3>>;

// One corner of a polygon: indices into its object's arrays.
struct TACRef {
    int16_t Vertex = 0;
    int16_t Colour = 0; // colour index + 1, 0 none
    int16_t TexCoord = 0;
    int16_t Normal = 0;
};

// One polygon.
struct TACSurface {
    uint8_t Kind = 0; // 0 polygon, 1 closed line, 2 line; 255 flown away in an explosion
    uint8_t Flags = 0;
    std::array<int16_t, 3> Spin{};   // degrees per second about y, x, z
    std::array<float, 3> Velocity{}; // model units per second
    int16_t Material = 0;            // 1-based position in the model's Materials, 0 none
    std::vector<TACRef> Refs;
    std::array<float, 3> Normal{}; // face normal, not of unit length
    int16_t RefCount() const { return static_cast<int16_t>(Refs.size()); }
};

class TACMaterial {
public:
    std::string Name;
    std::array<float, 4> RgbColour{};
    std::array<float, 4> DrawColour{};
    std::array<float, 4> Emissive{};
    std::array<float, 4> Specular{};
    float Shininess = 0;
    float Alpha = 0;
    uint8_t HasTexture = 0;
    std::string TextureFile;
    uint8_t RepeatS = 0, RepeatT = 0;
    TGameTexture* Texture = nullptr; // owned by the texture manager
};

// The pose of one component (or, entry 0, of the whole sprite); angles in degrees.
struct TACLocalAttributes {
    int32_t Visible = 1;
    std::array<float, 3> RotationParent{};
    std::array<float, 3> RotationLocal{};
    std::array<float, 3> Scale{1, 1, 1};
    std::array<float, 3> Translation{};
};
using TACLocalAttributesArray = std::vector<TACLocalAttributes>;

class TACObject {
public:
    explicit TACObject(TMesh* mesh) : Mesh(mesh) {}
    ~TACObject();
    TACObject(const TACObject&) = delete;
    TACObject& operator=(const TACObject&) = delete;

    // Appends a kid; the parent owns it from then on.
    TACObject* AddKid(std::unique_ptr<TACObject> kid);
    using SurfaceCallback = std::function<void(TACObject&, TACSurface&)>;
    void ForEachSurface(const SurfaceCallback& callback);
    // The first object below this one with the name (case-sensitive); never this one.
    TACObject* FindObject(const std::string& name);
    void Transform(float offsetX, float offsetY, float offsetZ, float scaleX, float scaleY, float scaleZ);
    // Copies Source into this object of another model: shares the vertex data, copies the polygons.
    void Assign(const TACObject& source);
    // Draws this object and its kids, posed by the entry of Attributes at Slot.
    void Draw(uint8_t UseColour, const TACMaterial* ColourSource, const TACLocalAttributesArray& Attributes);
    // Draws every polygon of this object and its kids flying apart T seconds after
    // the burst; a polygon vanishes for good with the chance Rate x T in 1000 per draw.
    void DrawExploding(int32_t Rate, float T);

    int32_t VertexCount() const { return Vertices ? static_cast<int32_t>(Vertices->size()) : 0; }
    int32_t NormalCount() const { return Normals ? static_cast<int32_t>(Normals->size()) : 0; }
    int32_t TexCoordCount() const { return TexCoords ? static_cast<int32_t>(TexCoords->size()) : 0; }
    int32_t ColourCount() const { return Colours ? static_cast<int32_t>(Colours->size()) : 0; }
    int32_t SurfaceCount() const { return static_cast<int32_t>(Surfaces.size()); }

    TMesh* Mesh; // not owned
    std::string Name;
    uint8_t IsDatum = 0;
    std::array<float, 3> Centre{};
    int32_t Slot = 0; // entry in a TACLocalAttributesArray: -1 none, 1..n a component
    TVertexArray Vertices;
    TVertexArray Normals;
    uint8_t Smooth = 0;
    TVertexArray TexCoords; // u, v, and an unused 0
    std::vector<TACSurface> Surfaces;
    TVertexArray Colours;
    std::vector<std::unique_ptr<TACObject>> Kids;

    // The polygons as compiled for drawing, one list for each colour mode,
    // made at the first draw in a rendering context. Loaded polygons never
    // change, except in the exploding draw, which does not use them; code that
    // changes an object's polygons after it was drawn calls ForgetCompiled.
    struct TCompiled {
        uint32_t List = 0;       // 0: not compiled
        uint32_t Generation = 0; // the context it was compiled in
        int8_t TextureAfter = 0; // texturing when the list is done: 1 on, 0 off, -1 as before
    };
    std::array<TCompiled, 2> Compiled{};
    void ForgetCompiled();
};

// Static geometry is drawn from compiled lists unless this is switched off;
// the picture is the same either way (tests draw both and compare).
void SetCompiledDrawing(bool on);
bool CompiledDrawing();

class TMesh {
public:
    explicit TMesh(TTextureManager* textureManager) : TextureManager(textureManager) {}
    // Reads FileName as AC3D (IsVRML 0) or VRML (IsVRML 1), normalises it and gives
    // every polygon its face normal. Conversion errors of the readers pass through.
    static std::unique_ptr<TMesh> Create(TTextureManager* textureManager, uint8_t IsVRML,
                                         const std::string& FileName);
    // Reads an AC3D file into this model: the file's top-level object is the
    // root, its kids the components. Input-output and conversion errors pass through.
    void LoadAC3D(const std::string& FileName);
    // The same from the file's bytes; FileName names the model and its warnings.
    void ReadAC3D(const std::vector<uint8_t>& data, const std::string& FileName);
    // Reads a VRML file into this model: one component per top-level Transform.
    void LoadVRML(const std::string& FileName);
    // Builds the materials and the object tree from a scene; nothing when Scene is absent.
    void BuildFromVRML(const TVRMLScene* Scene);
    // A deep copy: polygons copied, vertex data shared. An absent Source gives an empty model.
    static std::unique_ptr<TMesh> CreateCopy(TTextureManager* textureManager, const TMesh* Source);

    // Scales the model about its file origin so that its largest extent is 2,
    // then computes the face normals. Readers call it once they are done.
    void Normalise();
    void ForEachSurface(const TACObject::SurfaceCallback& callback);
    TACObject* FindObject(const std::string& name);
    // Widens the bounding box by one vertex; readers call it for every vertex they store.
    void WidenBox(float x, float y, float z);

    // Draws the model, each component posed by its entry of Attributes.
    void Draw(uint8_t UseColour, const TACMaterial* ColourSource, const TACLocalAttributesArray& Attributes);
    // Draws the model bursting apart T seconds after the burst began.
    void DrawExploding(float T);

    TTextureManager* TextureManager; // not owned
    std::string Name;
    std::vector<std::unique_ptr<TACMaterial>> Materials;
    std::unique_ptr<TACObject> Root;
    float MinX = 1e38f, MaxX = -1e38f, MinY = 1e38f, MaxY = -1e38f, MinZ = 1e38f, MaxZ = -1e38f;
    std::array<float, 3> DefaultRotation{};
    std::array<float, 3> DefaultScale{};
};

// The face normal (B - A) x (C - A) of a triangle, in extended precision;
// SetSurfaceNormal passes a polygon's third, second and first corner as A, B, C.
void CalcNormal(const TVertex3& A, const TVertex3& B, const TVertex3& C, std::array<float, 3>& N);
// Gives a polygon the face normal of its first three corners.
void SetSurfaceNormal(TACObject& object, TACSurface& surface);
