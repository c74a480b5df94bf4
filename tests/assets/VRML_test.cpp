/*
 * Feeds short VRML texts to TVRMLScene and checks the tokens, nodes, names and notices that come
 * out. The tests work at three depths: Tokens() drives NextToken() on a buffer set by hand, the
 * VRMLReader fixture parses a text in memory through LoadFromBuffer(), and VRMLFile adds a
 * temporary folder and goes through the constructor that takes a path. Node pointers are plain
 * pointers into a scene, so a test keeps the scene alive for as long as it looks at them. Failures
 * come in two kinds which the tests keep apart: some bad values raise a conversion error, others
 * quietly stop the node being read.
 */
#include "assets/VRML.h"

#include "platform/Files.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "tests/support/GlobalsGuard.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Copies by iterator range and not as a C string, so zero bytes inside the text reach the scene;
// the tests on zero bytes rely on this.
std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Every notice is recorded, never shown.
class VRMLReader : public testing::Test {
protected:
    testsupport::GlobalsGuard Globals;
    // Refers into Globals and must therefore stay declared after it, because members are
    // initialised in the order of their declaration.
    platform::TRecordingNotifier& notices = Globals.Notices;

    // Sets the name by hand, since a scene read from memory has no path to take one from. If
    // LoadFromBuffer() throws, the half-read scene is destroyed on the way out, so a test that
    // wants to look at what was read up to the error has to build its own scene.
    std::unique_ptr<TVRMLScene> Parse(const std::string& text) {
        auto scene = std::make_unique<TVRMLScene>();
        scene->Name = "TEST";
        scene->LoadFromBuffer(Bytes(text));
        return scene;
    }
    // The face set of the first shape of the first top-level Transform.
    static TVRMLIndexedFaceSetNode* FaceSet(TVRMLScene& scene) {
        // at(0) throws on a scene without top-level nodes, which fails the test at once. The other
        // misses, such as a Transform without children or a first child that is no Shape, give
        // nullptr, and the callers check for that.
        auto* t = dynamic_cast<TVRMLTransformNode*>(scene.TopLevel.at(0));
        if (!t || !t->Children || t->Children->empty()) return nullptr;
        auto* shape = dynamic_cast<TVRMLShapeNode*>(t->Children->front());
        return shape ? shape->Geometry : nullptr;
    }
    // The blanks around the body matter: a brace glued to the end of a word stays part of it, so
    // "Coordinate{" would not be read as a type followed by an opening brace.
    std::unique_ptr<TVRMLScene> ParseFaceSet(const std::string& body) {
        return Parse("DEF T Transform { children [ Shape { geometry IndexedFaceSet { " + body + " } } ] }");
    }
    std::vector<std::string> NoticeTexts() const {
        std::vector<std::string> texts;
        for (const auto& n : notices.Notices) texts.push_back(n.Text);
        return texts;
    }

};

// The tokens of a text, with "<END>" for a token that stands for the end of the data.
std::vector<std::string> Tokens(const std::string& text) {
    // LoadFromBuffer() is bypassed, so both Buffer and Size have to be set here before the first
    // NextToken().
    TVRMLScene scene;
    scene.Buffer = Bytes(text);
    scene.Size = static_cast<int32_t>(scene.Buffer.size());
    std::vector<std::string> tokens;
    // The bound ends the loop with at most 100 tokens should the end never be reported; a text
    // with more tokens than that would be cut off here.
    for (int guard = 0; guard < 100; ++guard) {
        std::string t = scene.NextToken();
        // AtEnd alone does not tell the two ends apart, as a zero byte between words sets it too.
        // The real end also has Position beyond Size. In "a \0 b" Size is 5 and the zero byte is
        // the third character, so Position is still within Size and "<END>" is recorded; the next
        // call goes on and gives "b".
        if (scene.AtEnd && scene.Position > scene.Size) break;
        tokens.push_back(scene.AtEnd ? "<END>" : t);
    }
    return tokens;
}

using Strings = std::vector<std::string>;

} // namespace

// The splitting is uneven and the parser tests below depend on it. A comma is a token wherever it
// stands outside quotes, but a bracket splits off only at the start of a word: "[1 2]" gives "[",
// "1" and "2]". A quoted string ends at the closing quote, at a line feed or at the end of the
// data.
TEST(VRMLTokens, SplitAsOurFilesAreWritten) {
    struct Case {
        std::string text;
        Strings tokens;
    };
    // Texts with a zero byte are built with an explicit length, because a string made from a plain
    // literal would stop at that byte. A zero byte directly after a word just ends the word, as in
    // "a\0b c"; one that stands alone between blanks reads as an end; one inside quotes is kept as
    // a character.
    const Case cases[] = {
        {"#VRML V2.0 utf8\nShape {", {"Shape", "{"}},
        {"Shape{ }", {"Shape{", "}"}},
        {"a,b ,c", {"a", ",", "b", ",", "c"}},
        {"[1 2]", {"[", "1", "2]"}},
        {"\t\b x\r\n y", {"x", "y"}},
        {"\"textures/hull.bmp\" url", {"textures/hull.bmp", "url"}},
        {"\"two words\nnext", {"two words", "next"}},
        {"\"open to the end", {"open to the end"}},
        {"\"\" after", {"", "after"}},
        {"a # comment\r\nb # last comment without line end", {"a", "b"}},
        {"#only", {}},
        {std::string("a\0b c", 5), {"a", "b", "c"}},
        {std::string("a \0 b", 5), {"a", "<END>", "b"}},
        {std::string("\"x\0y\"", 5), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << '"' << c.text << '"';
}

// An empty token has two meanings, and AtEnd tells them apart: the data is used up, or the text
// holds an empty string "". Reading again past the end must stay harmless, since nested bodies
// that are cut short each ask for more.
TEST(VRMLTokens, EndOfDataKeepsGivingEmptyTokens) {
    TVRMLScene scene;
    scene.Buffer = Bytes("x");
    scene.Size = 1;
    EXPECT_EQ(scene.NextToken(), "x");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.NextToken(), "");
        EXPECT_TRUE(scene.AtEnd);
    }
    // Stepping back from the very first character must leave Position at 0, or the next read would
    // index before the buffer.
    scene.Position = 0;
    scene.UnreadChar();
    EXPECT_EQ(scene.Position, 0) << "never below the start";
}

TEST_F(VRMLReader, TopLevelTransformsAndShapesInFileOrder) {
    auto s = Parse("#VRML V2.0 utf8\n"
                   "DEF Body Transform { translation 1 2 3 children [ Shape { } ] }\n"
                   "Shape { }\n"
                   "Transform { }\n"
                   "Viewpoint { position 0 0 10 }\n");
    // Four nodes are written at the top level but three are kept: the Viewpoint is passed over,
    // together with its body.
    ASSERT_EQ(s->TopLevel.size(), 3u);
    auto* body = dynamic_cast<TVRMLTransformNode*>(s->TopLevel[0]);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->Name, "Body");
    EXPECT_EQ(body->Parent, nullptr);
    ASSERT_TRUE(body->Children);
    EXPECT_EQ(body->Children->size(), 1u);
    EXPECT_TRUE(dynamic_cast<TVRMLShapeNode*>(s->TopLevel[1]));
    auto* anon = dynamic_cast<TVRMLTransformNode*>(s->TopLevel[2]);
    ASSERT_TRUE(anon);
    EXPECT_EQ(anon->Name, "");
    EXPECT_FALSE(anon->Children) << "no children field, no list";
    // AllNodes also counts nested nodes: the three at the top level and the Shape inside Body make
    // 4. The Viewpoint adds none.
    EXPECT_EQ(s->AllNodes.size(), 4u);
    EXPECT_TRUE(s->Buffer.empty()) << "the file is let go once parsed";
}

// Reads one Shape with its parts filled in and every node on the way named, then follows the
// pointers down from the Transform. The values differ from what an unread field holds, so a field
// that is skipped shows up.
TEST_F(VRMLReader, ShapeNodesAndTheirParents) {
    auto s = Parse("DEF T Transform { children [ DEF S Shape {\n"
                   "  appearance DEF Look Appearance {\n"
                   "    material DEF Hull Material { diffuseColor 0.5 0.25 1 emissiveColor 0.1 0.2 0.3\n"
                   "      specularColor 1 1 0 shininess 0.7 transparency 0.25 ambientIntensity 0.2 }\n"
                   "    texture ImageTexture { url \"textures/hull.bmp\" repeatS TRUE repeatT FALSE } }\n"
                   "  geometry DEF G IndexedFaceSet { coord DEF C Coordinate { point [ 0 0 0 ] } } } ] }");
    auto* t = dynamic_cast<TVRMLTransformNode*>(s->TopLevel.at(0));
    auto* shape = dynamic_cast<TVRMLShapeNode*>(t->Children->at(0));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Name, "S");
    // A Shape has no Parent even though it stands in the children of a named Transform. Parent
    // links start below the Shape: Appearance and Geometry point to the Shape, and the Material
    // points to its Appearance.
    EXPECT_EQ(shape->Parent, nullptr);
    ASSERT_TRUE(shape->Appearance);
    EXPECT_EQ(shape->Appearance->Name, "Look");
    EXPECT_EQ(shape->Appearance->Parent, shape);
    TVRMLMaterialNode* m = shape->Appearance->Material;
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name, "Hull");
    EXPECT_EQ(m->Parent, shape->Appearance);
    // The inner parentheses keep the preprocessor from splitting the braced list at its commas.
    // The comparison is exact, so the colours must be held as doubles; 0.1 rounded to a float
    // would not equal the literal.
    EXPECT_EQ(m->DiffuseColor, (std::array<double, 3>{0.5, 0.25, 1}));
    EXPECT_EQ(m->EmissiveColor, (std::array<double, 3>{0.1, 0.2, 0.3}));
    EXPECT_EQ(m->SpecularColor, (std::array<double, 3>{1, 1, 0}));
    EXPECT_DOUBLE_EQ(m->Shininess, 0.7);
    EXPECT_DOUBLE_EQ(m->Transparency, 0.25);
    EXPECT_DOUBLE_EQ(m->AmbientIntensity, 0.2);
    TVRMLImageTextureNode* tex = shape->Appearance->Texture;
    ASSERT_TRUE(tex);
    // Forward slashes turn into backslashes when the url is stored, not when it is split off; the
    // token test still sees "textures/hull.bmp".
    EXPECT_EQ(tex->Url, "textures\\hull.bmp");
    EXPECT_EQ(tex->RepeatS, 1);
    EXPECT_EQ(tex->RepeatT, 0);
    ASSERT_TRUE(shape->Geometry);
    EXPECT_EQ(shape->Geometry->Name, "G");
    EXPECT_EQ(shape->Geometry->Parent, shape);
    ASSERT_TRUE(shape->Geometry->CoordNode);
    EXPECT_EQ(shape->Geometry->CoordNode->Parent, shape->Geometry);
    EXPECT_EQ(s->FindDEF("Hull"), m);
    EXPECT_EQ(s->FindDEF("C"), shape->Geometry->CoordNode);
    // Names are matched by case: "Hull" is found, "hull" is not.
    EXPECT_EQ(s->FindDEF("hull"), nullptr);
    EXPECT_TRUE(notices.Notices.empty());
}

TEST_F(VRMLReader, NothingReadMeansNoVRMLDefaults) {
    auto s = ParseFaceSet("coord Coordinate { }");
    TVRMLIndexedFaceSetNode* f = FaceSet(*s);
    ASSERT_TRUE(f);
    // The face set's flags start at 1, so a text that leaves them out gets the same result as one
    // that says TRUE.
    EXPECT_EQ(f->Ccw, 1);
    EXPECT_EQ(f->ColorPerVertex, 1);
    EXPECT_EQ(f->Convex, 1);
    EXPECT_EQ(f->NormalPerVertex, 1);
    EXPECT_EQ(f->Solid, 1);
    EXPECT_EQ(f->CreaseAngle, 0);
    // A node field that is not written stays null rather than pointing to an empty node, so users
    // of a face set must check before following it.
    EXPECT_FALSE(f->NormalNode || f->ColorNode || f->TexCoordNode);
    auto m = Parse("Transform { children [ Shape { appearance Appearance { material Material { } } } ] }");
    auto* shape =
        dynamic_cast<TVRMLShapeNode*>(dynamic_cast<TVRMLTransformNode*>(m->TopLevel[0])->Children->at(0));
    // This is where the reader parts from the VRML standard, whose default diffuse colour is 0.8
    // 0.8 0.8. Here an unread colour is black.
    EXPECT_EQ(shape->Appearance->Material->DiffuseColor, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(shape->Appearance->Material->Transparency, 0);
}

// Flags are written FALSE because a TRUE could not be told from the starting value 1.
TEST_F(VRMLReader, FaceSetFields) {
    auto s = ParseFaceSet("ccw FALSE colorPerVertex FALSE convex FALSE normalPerVertex FALSE solid FALSE\n"
                          "creaseAngle 1.5 coordIndex [ 0, 1, 2, -1 ] normalIndex [0 1 2 -1 ]\n"
                          "texCoordIndex [ 1,2 ] colorIndex [ ]\n"
                          "coord Coordinate { point [ 1 2 3, 4 5 6 ] }\n"
                          "normal Normal { vector [ 0 0 1 ] }\n"
                          "color Color { color [ 1 0 0, 0 1 0 ] }\n"
                          "texCoord TextureCoordinate { point [ 0 0, 1 0 1 1 ] }");
    TVRMLIndexedFaceSetNode* f = FaceSet(*s);
    ASSERT_TRUE(f);
    // With flags of 0 or 1 the sum is 0 only if each of the five was read; one that was missed
    // would leave at least 1.
    EXPECT_EQ(f->Ccw + f->ColorPerVertex + f->Convex + f->NormalPerVertex + f->Solid, 0);
    EXPECT_DOUBLE_EQ(f->CreaseAngle, 1.5);
    // The -1 that closes a face is kept as an ordinary entry and does not end the list; that is
    // left to the closing bracket.
    EXPECT_EQ(f->CoordIndex, (TIntArray{0, 1, 2, -1}));
    EXPECT_EQ(f->NormalIndex, (TIntArray{0, 1, 2, -1}));
    EXPECT_EQ(f->TexCoordIndex, (TIntArray{1, 2}));
    EXPECT_TRUE(f->ColorIndex.empty());
    ASSERT_TRUE(f->CoordNode && f->NormalNode && f->ColorNode && f->TexCoordNode);
    EXPECT_EQ(f->CoordNode->Point, (TCoordArray{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(f->NormalNode->Vector, (TCoordArray{{0, 0, 1}}));
    EXPECT_EQ(f->ColorNode->Color, (TCoordArray{{1, 0, 0}, {0, 1, 0}}));
    // Texture coordinates are taken in pairs, so "0 0, 1 0 1 1" gives three points. The comma
    // between two elements may be there or not, even within one list.
    EXPECT_EQ(f->TexCoordNode->Point, (TPointArray{{0, 0}, {1, 0}, {1, 1}}));
}

TEST_F(VRMLReader, ListsWithAndWithoutCommas) {
    struct Case {
        std::string body;
        TIntArray index;
        TCoordArray points;
    };
    // A comma after an element is optional, also after the last one: "1 2 3, ]" gives one point
    // and no error. The closing bracket needs a blank before it, as "-1]" would be a single word.
    const Case cases[] = {
        {"coord Coordinate { point [ 1 2 3, 4 5 6 ] }", {}, {{1, 2, 3}, {4, 5, 6}}},
        {"coord Coordinate { point [ 1 2 3 4 5 6 ] }", {}, {{1, 2, 3}, {4, 5, 6}}},
        {"coord Coordinate { point [ 1 2 3, ] }", {}, {{1, 2, 3}}},
        {"coord Coordinate { point [ ] }", {}, {}},
        {"coordIndex [ 0, 1, 2, -1 ]", {0, 1, 2, -1}, {}},
        {"coordIndex [0 1 2 -1 ]", {0, 1, 2, -1}, {}},
        {"coordIndex [ 1,2 ]", {1, 2}, {}},
        {"coordIndex [ ]", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto s = ParseFaceSet(c.body);
        TVRMLIndexedFaceSetNode* f = FaceSet(*s);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->CoordIndex, c.index);
        // Cases that hold only an index list have no CoordNode. Treating that as an empty list
        // lets one check serve both kinds of case.
        EXPECT_EQ(f->CoordNode ? f->CoordNode->Point : TCoordArray{}, c.points);
    }
}

// These errors leave LoadFromBuffer() and end the whole read, unlike the failed fields in the next
// test, which stop just one node. For "point [ 1 2 ]" the third number is due when "]" arrives,
// and for "[ 1,2,3 ]" the comma arrives where the second number is due.
TEST_F(VRMLReader, WordsThatAreNoNumbersRaiseTheConversionError) {
    const std::string cases[] = {
        "coordIndex [ 0 1 2 -1]",               // the last word is "-1]"
        "coordIndex [ 0 1 x ]",                 //
        "coordIndex [ 0 1 2",                   // cut short by the end of the data
        "coordIndex [ 0 \"\" ]",                // an empty string is no number either
        "coord Coordinate { point [ 1 2 ] }",   // "]" where the third number is due
        "coord Coordinate { point [ 1,2,3 ] }", // commas only between elements
        "texCoord TextureCoordinate { point [ 0 0 1 ] }",
    };
    for (const std::string& body : cases) EXPECT_THROW(ParseFaceSet(body), platform::EConvertError) << body;
    EXPECT_THROW(
        Parse("Transform { children [ Shape { appearance Appearance { material Material { shininess high "
              "} } } ] }"),
        platform::EConvertError);
    // Colours are read as three numbers in a row without brackets, so with two given the closing
    // brace is taken as the third and fails to convert.
    EXPECT_THROW(
        Parse("Transform { children [ Shape { appearance Appearance { material Material { diffuseColor 1 "
              "0 } } } ] }"),
        platform::EConvertError);
}

// None of these raises an error, not even "creaseAngle wide", although "shininess high" in a
// Material does. An unknown field, a USE for the coordinates and a node of the wrong type have the
// same effect as a bad value.
TEST_F(VRMLReader, AFailedValueStopsTheFaceSet) {
    // The fields after a bad one are not read by the face set; the level above
    // reads them as its own and passes over them.
    const std::string cases[] = {
        "creaseAngle wide coordIndex [ 0 1 2 -1 ]",      "solid maybe coordIndex [ 0 1 2 -1 ]",
        "normalIndex 0 coordIndex [ 0 1 2 -1 ]",         "coord USE Points coordIndex [ 0 1 2 -1 ]",
        "normal Coordinate { } coordIndex [ 0 1 2 -1 ]", "fancyField 3 coordIndex [ 0 1 2 -1 ]",
    };
    for (const std::string& body : cases) {
        auto s = ParseFaceSet(body);
        TVRMLIndexedFaceSetNode* f = FaceSet(*s);
        ASSERT_TRUE(f) << body;
        // coordIndex comes after the failing field in each case, so an empty list shows that the
        // face set had stopped before reaching it.
        EXPECT_TRUE(f->CoordIndex.empty()) << body;
    }
}

// Inside a Coordinate or Normal a missing bracket is milder than in the face set's own index
// lists, where "normalIndex 0" stops the node. Here "point 5" gives an empty list and the next
// "point" is still read. The same rule works backwards: "vector 0" after a good list empties that
// list again.
TEST_F(VRMLReader, AListWithoutBracketLeavesTheDataFieldEmptyAndGoesOn) {
    auto s = ParseFaceSet("coord Coordinate { point 5 point [ 1 2 3 ] } "
                          "normal Normal { vector [ 1 0 0 ] vector 0 }");
    TVRMLIndexedFaceSetNode* f = FaceSet(*s);
    ASSERT_TRUE(f && f->CoordNode && f->NormalNode);
    EXPECT_EQ(f->CoordNode->Point, (TCoordArray{{1, 2, 3}}));
    EXPECT_TRUE(f->NormalNode->Vector.empty());
}

TEST_F(VRMLReader, ImageTextureUrls) {
    struct Case {
        std::string body, url;
        uint8_t repeatS;
    };
    // In the third case the url takes the single token "[". The string after it is no field name,
    // which ends the texture before repeatS is reached, so RepeatS stays 0.
    const Case cases[] = {
        {"url \"textures/hull.bmp\" repeatS TRUE", "textures\\hull.bmp", 1},
        {"url \"\" repeatS TRUE", "", 1},
        {"url [ \"a.bmp\" ] repeatS TRUE", "[", 0}, // a list is not read
        {"repeatS yes url \"a.bmp\"", "", 0},       // a failed boolean stops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto s = Parse("Shape { appearance Appearance { texture ImageTexture { " + c.body + " } } }");
        auto* shape = dynamic_cast<TVRMLShapeNode*>(s->TopLevel.at(0));
        ASSERT_TRUE(shape && shape->Appearance && shape->Appearance->Texture);
        EXPECT_EQ(shape->Appearance->Texture->Url, c.url);
        EXPECT_EQ(shape->Appearance->Texture->RepeatS, c.repeatS);
    }
}

// The token "" looks like the one given at the end of the data. Loops that tested for an empty
// token instead of AtEnd would stop at the first "" and lose the rest.
TEST_F(VRMLReader, AnEmptyStringDoesNotEndTheFile) {
    auto s = Parse("\"\" DEF A Transform { \"\" children [ \"\" Shape { } ] }\n"
                   "Shape { appearance Appearance { texture ImageTexture { url \"\" } } }\n"
                   "DEF B Transform { }");
    ASSERT_EQ(s->TopLevel.size(), 3u);
    auto* a = dynamic_cast<TVRMLTransformNode*>(s->TopLevel[0]);
    ASSERT_TRUE(a && a->Children);
    // The empty string takes a place in Children as a null entry, while at the top level and among
    // the fields of a Transform it is passed over. Code that walks Children has to expect nulls.
    ASSERT_EQ(a->Children->size(), 2u);
    EXPECT_EQ(a->Children->at(0), nullptr) << "the string is an entry that is no node";
    EXPECT_TRUE(dynamic_cast<TVRMLShapeNode*>(a->Children->at(1)));
    EXPECT_EQ(s->TopLevel[2]->Name, "B");
}

TEST_F(VRMLReader, AZeroByteReadsLikeTheEndOfTheData) {
    // The explicit length carries the text past the zero byte. NextToken() could go on behind it,
    // but the top-level loop takes AtEnd as final, so B is not read.
    auto s = Parse(std::string("DEF A Transform { }\0DEF B Transform { }", 38));
    ASSERT_EQ(s->TopLevel.size(), 1u);
    EXPECT_EQ(s->TopLevel[0]->Name, "A");
}

// A material fetched by USE also brings the texture of the Appearance in which it was defined. The
// second Shape names no texture and still ends up with hull.bmp.
TEST_F(VRMLReader, MaterialUsedAgainBringsItsTexture) {
    auto s = Parse(
        "Transform { children [\n"
        "  Shape { appearance Appearance { texture ImageTexture { url \"hull.bmp\" }\n"
        "                                  material DEF Hull Material { diffuseColor 1 0 0 } } }\n"
        "  Shape { appearance Appearance { material USE Hull } }\n"
        "  Shape { appearance Appearance { material USE Nobody texture ImageTexture { url \"x.bmp\" } } }\n"
        "] }");
    auto* t = dynamic_cast<TVRMLTransformNode*>(s->TopLevel.at(0));
    ASSERT_TRUE(t && t->Children);
    std::vector<TVRMLShapeNode*> shapes;
    // Filters by type and does not index Children directly: after the unknown name stops the last
    // Appearance, its remaining words are read by the levels above and may leave further entries
    // in the list.
    for (TVRMLBaseNode* n : *t->Children)
        if (auto* sh = dynamic_cast<TVRMLShapeNode*>(n)) shapes.push_back(sh);
    ASSERT_GE(shapes.size(), 3u);
    // Compares pointers: the node is shared between both appearances, not copied.
    EXPECT_EQ(shapes[1]->Appearance->Material, shapes[0]->Appearance->Material);
    EXPECT_EQ(shapes[1]->Appearance->Texture, shapes[0]->Appearance->Texture);
    EXPECT_EQ(shapes[2]->Appearance->Material, nullptr) << "an unknown name stops the appearance";
    EXPECT_EQ(shapes[2]->Appearance->Texture, nullptr);
}

TEST_F(VRMLReader, UseFindsTheFirstNodeMadeWithTheName) {
    // Named twice: the first one made stands.
    auto s = Parse("Transform { children [\n"
                   "  Shape { appearance Appearance { material DEF M Material { shininess 0.1 } } }\n"
                   "  Shape { appearance Appearance { material DEF M Material { shininess 0.2 } } }\n"
                   "  Shape { appearance Appearance { material USE M } }\n"
                   "] }");
    // FaceSet() is of no use here, as it looks at geometry only. The size is fixed at 3 so that
    // the indexes used below stand for the three Shapes as written.
    auto* t = dynamic_cast<TVRMLTransformNode*>(s->TopLevel.at(0));
    ASSERT_TRUE(t && t->Children && t->Children->size() == 3u);
    auto shape = [&](size_t i) { return dynamic_cast<TVRMLShapeNode*>(t->Children->at(i)); };
    ASSERT_TRUE(shape(0) && shape(1) && shape(2) && shape(2)->Appearance);
    EXPECT_EQ(shape(2)->Appearance->Material, shape(0)->Appearance->Material);
    EXPECT_NE(shape(1)->Appearance->Material, shape(0)->Appearance->Material);
    EXPECT_EQ(s->FindDEF("M"), shape(0)->Appearance->Material);
    EXPECT_EQ(s->FindDEF(""), t) << "the empty name is the first node made without one";

    // A node is made before the nodes inside it, so an outer Transform comes
    // before a material of the same name within it, and is no material.
    s = Parse(
        "DEF X Transform { children [ Shape { appearance Appearance { material DEF X Material { } } } ] }\n"
        "Transform { children [ Shape { appearance Appearance { material USE X } } ] }");
    // Assigning to s has destroyed the first scene, so t and the shape helper must not be used
    // from here on.
    ASSERT_EQ(s->TopLevel.size(), 2u);
    EXPECT_EQ(s->FindDEF("X"), s->TopLevel[0]);
    auto* second = dynamic_cast<TVRMLTransformNode*>(s->TopLevel[1]);
    ASSERT_TRUE(second && second->Children && !second->Children->empty());
    auto* user = dynamic_cast<TVRMLShapeNode*>(second->Children->front());
    ASSERT_TRUE(user && user->Appearance);
    // The search by name stops at the first match and checks its type afterwards. It finds the
    // Transform X and does not go on to the material X, so the material stays null.
    EXPECT_EQ(user->Appearance->Material, nullptr);
}

TEST_F(VRMLReader, NamesGoWithTheirNodes) {
    // A read cut short by a bad number keeps the nodes made so far, and the
    // names lead to them.
    TVRMLScene cut;
    // The scene is a local variable and not made by Parse(), because it has to outlive the
    // exception.
    EXPECT_THROW(cut.LoadFromBuffer(Bytes("Shape { appearance DEF A Appearance { material DEF M Material { "
                                          "shininess oops } } }")),
                 platform::EConvertError);
    auto* m = dynamic_cast<TVRMLMaterialNode*>(cut.FindDEF("M"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name, "M");
    // The parent link is already in place although the Material's body failed, so it is set before
    // the body is read.
    EXPECT_EQ(m->Parent, cut.FindDEF("A"));
    // Names of a scene that has gone are not known to the next one.
    { auto gone = Parse("Shape { appearance Appearance { material DEF Old Material { } } }"); }
    auto s = Parse("Shape { appearance Appearance { material USE Old } }");
    auto* shape = dynamic_cast<TVRMLShapeNode*>(s->TopLevel.at(0));
    ASSERT_TRUE(shape && shape->Appearance);
    EXPECT_EQ(shape->Appearance->Material, nullptr);
    // Two scenes share no table of names: "Old" was defined in a scene that is already destroyed,
    // and a lookup must not lead to its node.
    EXPECT_EQ(s->FindDEF("Old"), nullptr);
}

// USE reaches through the found node's parent for the texture, so the kind must be checked first;
// a Transform has no parent to reach through.
TEST_F(VRMLReader, MaterialUseOfAnotherKindOfNodeIsLikeAnUnknownName) {
    // The names of a Transform (no parent), a Shape, an Appearance and a
    // texture: none of them may stand in for a material.
    auto s = Parse(
        "DEF Body Transform { children [\n"
        "  DEF Look Shape { appearance DEF App Appearance { texture DEF Tex ImageTexture { url \"a.bmp\" } "
        "} }\n"
        "  Shape { appearance Appearance { material USE Body } }\n"
        "  Shape { appearance Appearance { material USE Look } }\n"
        "  Shape { appearance Appearance { material USE App } }\n"
        "  Shape { appearance Appearance { material USE Tex } }\n"
        "] }");
    auto* t = dynamic_cast<TVRMLTransformNode*>(s->TopLevel.at(0));
    ASSERT_TRUE(t && t->Children);
    int shapes = 0;
    for (TVRMLBaseNode* n : *t->Children) {
        auto* sh = dynamic_cast<TVRMLShapeNode*>(n);
        // Skips null entries and nodes of other types, which a stopped Appearance may leave
        // behind.
        if (!sh) continue;
        ++shapes;
        ASSERT_TRUE(sh->Appearance);
        EXPECT_EQ(sh->Appearance->Material, nullptr);
    }
    // Look and the four Shapes that try a wrong name make 5. Without this count the loop could
    // pass by having met no Shape.
    EXPECT_EQ(shapes, 5);
}

// A Group makes no node of its own. Its children are taken up as if they were written in its
// place, so Inner is a top-level node.
TEST_F(VRMLReader, GroupsAreSeenThrough) {
    auto s = Parse("Group { children [ DEF Inner Transform { } ] }");
    ASSERT_EQ(s->TopLevel.size(), 1u);
    EXPECT_EQ(s->TopLevel[0]->Name, "Inner");
    EXPECT_TRUE(dynamic_cast<TVRMLTransformNode*>(s->TopLevel[0]));
}

TEST_F(VRMLReader, UnsupportedFeaturesShowTheirNotice) {
    struct Case {
        std::string shapeBody;
        Strings notices;
    };
    std::vector<Case> cases;
    for (const char* p : {"Box", "Cone", "Cylinder", "ElevationGrid", "Extrusion", "IndexedLineSet",
                          "PointSet", "Sphere", "Text"})
        cases.push_back({std::string("geometry ") + p + " { }", {"texture unsuppored"}});
    cases.push_back({"geometry DEF Ball Sphere { radius 2 }", {"texture unsuppored"}});
    // Inline is the exception among the geometries tried here: it is left out without a notice.
    cases.push_back({"geometry Inline { }", {}});
    cases.push_back({"appearance Appearance { texture MovieTexture { } }", {"MovieTexture unsuppored"}});
    cases.push_back({"appearance Appearance { texture PixelTexture { } }", {"PixelTexture unsuppored"}});
    cases.push_back(
        {"appearance Appearance { textureTransform TextureTransform { } }", {"textureTransform unsuppored"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shapeBody);
        // The recorder lives as long as the fixture and keeps adding, so each case starts by
        // emptying it.
        notices.Notices.clear();
        auto s = Parse("Shape { " + c.shapeBody + " }");
        EXPECT_EQ(NoticeTexts(), c.notices);
        for (const auto& n : notices.Notices) EXPECT_EQ(n.Caption, "Mirvolan");
        auto* shape = dynamic_cast<TVRMLShapeNode*>(s->TopLevel.at(0));
        ASSERT_TRUE(shape);
        // Holds for the appearance cases too, as they give no geometry at all.
        EXPECT_EQ(shape->Geometry, nullptr);
    }
}

// One level adds 27 characters, so 200000 levels make about 5.4 million. A reader that recursed
// without a limit would overflow the stack here. Destroying the scene at the end of the test has
// to cope with the same text.
TEST_F(VRMLReader, ADeepNestIsReadWithoutRunningOutOfStack) {
    std::string text;
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) text += "Transform { children [ ";
    text += "Shape { }";
    for (int i = 0; i < depth; ++i) text += " ] }";
    text += " DEF Last Transform { }";
    auto s = Parse(text);
    ASSERT_FALSE(s->TopLevel.empty());
    // Finding Last as the final top-level node shows that the brackets of the levels beyond the
    // limit were still matched up; otherwise it would have ended up inside one of them or been
    // lost.
    EXPECT_EQ(s->TopLevel.back()->Name, "Last");
    // Nesting within the limit is kept as written.
    auto shallow = Parse("Transform { children [ Transform { children [ Shape { } ] } ] }");
    auto* outer = dynamic_cast<TVRMLTransformNode*>(shallow->TopLevel.at(0));
    ASSERT_TRUE(outer && outer->Children && outer->Children->size() == 1);
    auto* inner = dynamic_cast<TVRMLTransformNode*>(outer->Children->at(0));
    ASSERT_TRUE(inner && inner->Children);
    EXPECT_TRUE(dynamic_cast<TVRMLShapeNode*>(inner->Children->at(0)));
}

// None of these cuts falls where a number is due, so no conversion error may come out; "coordIndex
// [ 0 1 2" in an earlier test does raise one.
TEST_F(VRMLReader, BodiesCutShortByTheEndOfTheData) {
    const std::string cases[] = {
        "DEF A Transform {",
        "DEF A Transform { children [ Shape { appearance Appearance { material Material {",
        "DEF A Transform { children [ Shape { geometry IndexedFaceSet { coord Coordinate {",
        "DEF A Transform { children [ Shape { geometry IndexedFaceSet { coord DEF",
        "DEF A Transform { children [ Shape { appearance Appearance { texture ImageTexture { url \"a",
        "DEF A Transform { children",
        "DEF A",
        "DEF",
    };
    for (const std::string& text : cases) {
        auto s = Parse(text);
        // Either no node or one is accepted, because "DEF A" breaks off before a type is known
        // while others have begun their Transform. What counts is that the read comes to an end.
        EXPECT_LE(s->TopLevel.size(), 1u) << text;
    }
}

// -------------------------------------------------------------- from files

namespace {

class VRMLFile : public VRMLReader {
protected:
    void SetUp() override {
        VRMLReader::SetUp();
        // Process number and test name together keep test programs that run side by side out of
        // each other's folders.
        root = fs::temp_directory_path() / ("mirvolan_vrml_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Meshes");
    }
    void TearDown() override {
        // Removes the folder with whatever the test put there, before the base fixture is taken
        // down.
        fs::remove_all(root);
        VRMLReader::TearDown();
    }
    fs::path root;
};

} // namespace

TEST_F(VRMLFile, ReadsThroughTheCaseBlindPathAndNamesTheScene) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the scene opens the file.
    std::ofstream(root / "Meshes/Raven3.wrl") << "#VRML V2.0 utf8\nDEF Body Transform { }\n";
    TVRMLScene scene(root.string() + "\\MESHES\\raven3.WRL");
    // The name is the last part of the path in upper case, without folder and extension.
    EXPECT_EQ(scene.Name, "RAVEN3");
    ASSERT_EQ(scene.TopLevel.size(), 1u);
    EXPECT_EQ(scene.TopLevel[0]->Name, "Body");
}

// A missing file is no error. The name is still taken from the path, so an empty scene can be told
// by its name.
TEST_F(VRMLFile, AMissingFileIsASceneWithoutNodes) {
    TVRMLScene scene(root.string() + "/Meshes/nothing.wrl");
    EXPECT_EQ(scene.Name, "NOTHING");
    EXPECT_TRUE(scene.TopLevel.empty());
    EXPECT_TRUE(scene.AllNodes.empty());
}

TEST_F(VRMLFile, AFileThatCannotBeReadRaisesTheInputOutputError) {
    // A folder with the name of the mesh exists but cannot be read as a file, which sets this case
    // apart from a missing one: it raises an error where that gives an empty scene.
    fs::create_directories(root / "Meshes/folder.wrl");
    EXPECT_THROW(TVRMLScene(root.string() + "/Meshes/folder.wrl"), platform::EInOutError);
}
