// The script classes of the 3D textures: the sets and enumerations of their
// fields, "Texture", "TextureClone", "TextureImage", "TextureObject" and
// the brush "TextureBrush" with "TexModifierStyle".
#pragma once

// WrapAxis, WrapMode and the four texture classes; once.
void InitializeTextureClasses();
// TexModifierStyle and "TextureBrush"; once.
void InitializeTextureBrushClass();
