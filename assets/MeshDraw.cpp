#include "assets/ACUtility.h"

// Drawing arrives with the model drawer; until then a model draws nothing.
void TMesh::Draw(uint8_t UseColour, const TACMaterial* ColourSource, const TACLocalAttributesArray& Attributes) {}
void TMesh::DrawExploding(float T) {}
