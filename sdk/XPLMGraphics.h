/*
 * Declares the host calls for drawing textures and text and for turning world positions into local
 * ones. XPLMGetTexture turns an XPLMTextureID into the texture number that XPLMBindTexture2d
 * takes, so the two ids must not be mixed although both are int.
 */
#ifndef TARNWICK_SDK_XPLMGRAPHICS_H
#define TARNWICK_SDK_XPLMGRAPHICS_H
#include "XPLMDefs.h"

typedef int XPLMTextureID;
enum { xplm_Tex_GeneralInterface = 0 };

typedef int XPLMFontID;
enum { xplmFont_Basic = 0 };

XPLM_API void XPLMSetGraphicsState(int inEnableFog, int inNumberTexUnits, int inEnableLighting,
                                   int inEnableAlphaTesting, int inEnableAlphaBlending, int inEnableDepthTesting,
                                   int inEnableDepthWriting);
XPLM_API void XPLMBindTexture2d(int inTextureNum, int inTextureUnit);
XPLM_API int XPLMGetTexture(XPLMTextureID inTexture);
/* Local OpenGL metres: +x east, +y up, +z south. */
XPLM_API void XPLMWorldToLocal(double inLatitude, double inLongitude, double inAltitude, double *outX, double *outY,
                               double *outZ);
/* The colour pointer is not const, so a constant colour table cannot be passed directly. */
XPLM_API void XPLMDrawString(float *inColorRGB, int inXOffset, int inYOffset, const char *inChar, int *inWordWrapWidth,
                             XPLMFontID inFontID);
XPLM_API void XPLMGetFontDimensions(XPLMFontID inFontID, int *outCharWidth, int *outCharHeight, int *outDigitsOnly);

#endif
