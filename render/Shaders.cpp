/*
 * Holds the GLSL text of the renderer's programs as string constants, one vertex and one fragment
 * stage per program, joined by matching out and in names. The fog macro is a plain string literal
 * spliced between two raw strings, so the mesh, blob, trail and particle programs also need
 * uFogColor, uFog and uCameraPosition set. Attribute locations are fixed in the text, so the
 * vertex layouts on the C++ side must use the same numbers. Each raw string starts directly with
 * the #version line, because GLSL accepts nothing but blanks and comments before it.
 */
#include "render/Shaders.h"

namespace render::shaders {

// Shared by every world program: fog by distance from the camera.
#define STACKRUNNER_FOG_GLSL                                                                 \
  "uniform vec3 uFogColor;\n"                                                                \
  "uniform vec4 uFog; // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end\n"       \
  "uniform vec3 uCameraPosition;\n"                                                          \
  "float FogFactor(vec3 worldPosition) {\n"                                                  \
  "  float d = length(worldPosition - uCameraPosition);\n"                                   \
  "  if (uFog.x < 0.5) return 0.0;\n"                                                        \
  "  if (uFog.x < 1.5) return clamp((d - uFog.z) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);\n" \
  "  float k = uFog.y * d;\n"                                                                \
  "  if (uFog.x < 2.5) return 1.0 - exp(-k);\n"                                              \
  "  return 1.0 - exp(-k * k);\n"                                                            \
  "}\n"

// The model matrix arrives as four column attributes per instance, as one attribute holds at most
// four floats. Column lengths give the scale. Dividing the normal by its square keeps it
// perpendicular to a stretched face: with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1,
// 0). The 1e-8 floor avoids a division by zero on a flattened axis. The result is not unit length;
// the fragment stage normalises it after interpolation. Local position and normal go on unscaled
// for the edge test.
const char* const kMeshVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;  // rgb: glow; a: 1 when lit
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vScale;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  vec3 scale = vec3(length(m[0]), length(m[1]), length(m[2]));
  // For rotation times scale, the inverse transpose is model * scale^-2.
  vNormal = m * (aNormal / max(scale * scale, vec3(1e-8)));
  vScale = scale;
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vWorldPosition = world.xyz;
  vUv = aUv;
  vColor = iColor;
  vEmission = iEmission;
  gl_Position = uViewProjection * world;
}
)";

// The edge test expects geometry spanning -0.5 to 0.5. With scale (2, 1, 1) the rim is 0.035 wide;
// on the top face at local x 0.49 the side is 0.01 * 2 = 0.02 away, so that point is darkened. The
// 1e4 written to the face's own axis keeps it out of both minimums. Unlit instances skip the light
// but still get rim, glow and fog. The order counts: glow is added after the rim so that it is not
// dimmed, and fog comes last so that it also covers the glow.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vScale;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uLightDirection;  // the way the light travels, unit
uniform vec3 uLightColor;      // colour times intensity; black with no light
uniform vec3 uAmbient;
uniform float uBoxEdges;       // 1: darker edges and a lighter top (boxes)
uniform float uTextured;
uniform sampler2D uTexture;
)" STACKRUNNER_FOG_GLSL R"(
out vec4 fragColor;
void main() {
  vec4 base = vColor;
  if (uTextured > 0.5) base *= texture(uTexture, vUv);
  vec3 color = base.rgb;
  float edge = 0.0;
  if (uBoxEdges > 0.5) {
    // Distance in world units to the nearest edge of this face; the face's own axis is
    // left out.
    vec3 d = (0.5 - abs(vLocal)) * vScale;
    vec3 face = vScale;
    vec3 ln = abs(vLocalNormal);
    if (ln.x > 0.5) d.x = face.x = 1e4;
    if (ln.y > 0.5) d.y = face.y = 1e4;
    if (ln.z > 0.5) d.z = face.z = 1e4;
    float e = min(d.x, min(d.y, d.z));
    float w = clamp(0.035 * min(vScale.x, min(vScale.y, vScale.z)), 0.02, 0.06);
    float fw = max(fwidth(e), 1e-4);
    edge = 1.0 - smoothstep(w - fw, w + fw, e);
    // Faces narrower than a few edge widths (the ladder's digit strokes, thin slats) stay
    // plain: a rim on both sides would leave them looking hollow.
    edge *= smoothstep(0.1, 0.3, min(face.x, min(face.y, face.z)));
    if (vLocalNormal.y > 0.5) color = mix(color, vec3(1.0), 0.1);
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 lit = color;
  if (vEmission.a > 0.5) {
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    // Soft ambient light, a little stronger from the sky, and a moderate sun: faces turned
    // to the sun read brighter without washing light colours out to white.
    vec3 ambient = uAmbient * (0.7 + 0.15 * n.y);
    lit = color * (ambient + uLightColor * diffuse * 0.55);
  }
  lit *= mix(1.0, 0.68, edge);
  lit += vEmission.rgb;
  lit = mix(lit, uFogColor, FogFactor(vWorldPosition));
  fragColor = vec4(lit, base.a);
}
)";

// Needs no vertex buffer: drawing three vertices from index 0 picks the corners by gl_VertexID.
// The triangle reaches to 3 on two sides, so it covers the whole -1..1 square without a diagonal
// seam. Its depth is the middle of the range and not the far plane, so draw order and depth state
// have to keep it behind the world.
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 vNdc;
void main() {
  vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
  vNdc = corners[gl_VertexID];
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

// Each pixel is carried back to the far plane, divided by w and turned into a view direction from
// the camera. Directions below the horizon clamp to the horizon colour; the top colour is reached
// at dir.y of about 0.47, roughly 28 degrees up, where pow(up, 0.8) passes 0.55. The sun is a
// tight lobe plus a wide faint one, together adding 0.41 of uSunColor at its centre.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;  // towards the sun, unit
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uTop, smoothstep(0.0, 0.55, pow(up, 0.8)));
  float sun = max(dot(dir, uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 48.0) * 0.35 + pow(sun, 6.0) * 0.06);
  fragColor = vec4(color, 1.0);
}
)";

// Lays the quad flat in the xz plane: corner (1, -1) with radius 2 lands at the centre plus (2, 0,
// -2). The height is taken from iCentre as it is, so any lift off the ground must already be in
// it.
const char* const kBlobVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;   // -1..1
layout(location = 1) in vec4 iCentre;   // xyz: ground point, w: radius
layout(location = 2) in float iStrength;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vStrength;
out vec3 vWorldPosition;
void main() {
  vec3 world = iCentre.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentre.w;
  vCorner = aCorner;
  vStrength = iStrength;
  vWorldPosition = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Needs multiplicative blending. With strength 0.4 and no fog the centre outputs 0.6; the
// darkening is full out to a quarter of the radius and gone at the full radius, so the quad's
// corners output 1 and leave the picture alone. Fog weakens the shadow too, otherwise it would
// darken ground that is already hidden.
const char* const kBlobFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in float vStrength;
in vec3 vWorldPosition;
)" STACKRUNNER_FOG_GLSL R"(
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vStrength * (1.0 - smoothstep(0.25, 1.0, r)) * (1.0 - FogFactor(vWorldPosition));
  // Multiplied onto the picture: 1 leaves it, lower darkens it.
  fragColor = vec4(vec3(1.0 - a), 1.0);
}
)";

// Positions are already in world space and the ribbon's two edges already apart; nothing is
// widened here. aSide is interpolated across the width to give the fragment stage its distance
// from the middle.
const char* const kTrailVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSide;  // -1 on one edge of the ribbon, 1 on the other
uniform mat4 uViewProjection;
out vec4 vColor;
out float vSide;
out vec3 vWorldPosition;
void main() {
  vColor = aColor;
  vSide = aSide;
  vWorldPosition = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The middle 60 percent of the width keeps its full alpha, then it fades to nothing at the edge:
// at a side value of 0.8 half is left. Fog changes the colour and leaves alpha alone, so the
// output suits ordinary, not premultiplied, alpha blending.
const char* const kTrailFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
in float vSide;
in vec3 vWorldPosition;
)" STACKRUNNER_FOG_GLSL R"(
out vec4 fragColor;
void main() {
  float soft = 1.0 - smoothstep(0.6, 1.0, abs(vSide));
  vec3 color = mix(vColor.rgb, uFogColor, FogFactor(vWorldPosition));
  fragColor = vec4(color, vColor.a * soft);
}
)";

// The corner is turned and scaled in the plane first, then placed along the camera's axes, which
// must be perpendicular unit vectors for iCentre.w to be the true size. A quarter turn takes
// corner (0.5, 0.5) to (-0.5, 0.5). vCorner stays unturned so that the rounded outline spins with
// the quad.
const char* const kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;   // -0.5..0.5
layout(location = 1) in vec4 iCentre;   // xyz: world position, w: size across
layout(location = 2) in vec4 iColor;
layout(location = 3) in float iSpin;    // radians
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;
void main() {
  float c = cos(iSpin), s = sin(iSpin);
  vec2 p = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iCentre.w;
  vec3 world = iCentre.xyz + uCameraRight * p.x + uCameraUp * p.y;
  vCorner = aCorner;
  vColor = iColor;
  vWorldPosition = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The square reaches 0.32 + 0.14 = 0.46 from its centre, which leaves 0.04 inside the quad for the
// soft rim. At the quad's corner the distance is about 0.25 - 0.14 = 0.11, so that part is cut
// away. The floor on fwidth keeps the two smoothstep bounds apart.
const char* const kParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
)" STACKRUNNER_FOG_GLSL R"(
out vec4 fragColor;
void main() {
  // A square with slightly rounded corners and a soft rim.
  vec2 q = abs(vCorner) - vec2(0.32);
  float d = length(max(q, 0.0)) - 0.14;
  float fw = max(fwidth(d), 1e-4);
  float a = 1.0 - smoothstep(-fw, fw, d);
  if (a <= 0.0) discard;
  vec3 color = mix(vColor.rgb, uFogColor, FogFactor(vWorldPosition));
  fragColor = vec4(color, vColor.a * a);
}
)";

// Maps pixels to clip space: x 200 in a viewport 800 wide gives -0.5. Both systems have y pointing
// up, so nothing is flipped. Depth is constant, so overlapping quads rely on draw order. aShape
// and aLocal.zw are interpolated like everything else and must be equal at all corners of a quad,
// or the kind and fill mode would drift between values; aLocal.xy is meant to vary.
const char* const kUiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;  // pixels of the game area, origin bottom-left
layout(location = 1) in vec2 aUv;        // texture coordinates
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;     // x: kind; y, z: kind's values; w: half height
layout(location = 4) in vec4 aLocal;     // xy: pixels from the centre; z: fill; w: fill mode
uniform vec2 uViewport;                  // pixels
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vLocal;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vLocal = aLocal;
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds (vShape.x): 0 solid rectangle; 1 atlas icon; 2 rounded box (y: corner radius, z:
// half width, w: half height, pixels); 3 ellipse (z, w: half size); 4 glyph from the
// distance field; 5 glyph effect, outline or shadow (y..z: the field values where it fades
// in); 6 raised button (as 2, with a darker lip along the bottom); 7 fade (opaque at the
// top, clear at the bottom; w: half height); 8 frame (as 2, with a thick green border).
// Fill mode (vLocal.w): 0 none; 1 + origin + 4 * clockwise for a radial fill of vLocal.z.
const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vLocal;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform float uFontEdge;  // field value on a glyph's outline
out vec4 fragColor;
const float kTwoPi = 6.28318531;
float RoundBox(vec2 p, vec2 hs, float r) {
  vec2 q = abs(p) - hs + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float kind = vShape.x;
  vec4 color = vColor;
  if (vLocal.w > 0.5) {
    float m = vLocal.w - 1.0;
    bool clockwise = m > 3.5;
    float origin = mod(m, 4.0);
    // Angles clockwise from the top; origins 0 bottom, 1 right, 2 top, 3 left.
    float start = origin < 0.5 ? 0.5 * kTwoPi : origin < 1.5 ? 0.25 * kTwoPi
                : origin < 2.5 ? 0.0 : 0.75 * kTwoPi;
    // In the image's own proportions, so a wide image fills like a square one.
    vec2 q = vLocal.xy / max(vShape.zw, vec2(1e-3));
    float angle = atan(q.x, q.y);
    float turn = clockwise ? angle - start : start - angle;
    turn = mod(turn + 2.0 * kTwoPi, kTwoPi);
    if (turn > vLocal.z * kTwoPi) discard;
  }
  if (kind < 0.5) {
  } else if (kind < 1.5) {
    color *= texture(uSprites, vUv);
  } else if (kind > 6.5 && kind < 7.5) {
    color.a *= clamp(0.5 + 0.5 * vLocal.y / max(vShape.w, 1e-3), 0.0, 1.0);
  } else if (kind < 2.5 || kind > 5.5) {
    vec2 hs = vec2(vShape.z, vShape.w);
    float r = min(vShape.y, min(hs.x, hs.y));
    float d = RoundBox(vLocal.xy, hs, r);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    if (kind > 7.5) {
      // A chosen item: a green border, whatever the tint, round the tinted inside,
      // which takes a hint of the green.
      float border = clamp(min(hs.x, hs.y) * 0.075, 3.0, 14.0);
      float edge = clamp(d + border + 0.5, 0.0, 1.0);
      vec3 green = vec3(0.26, 0.77, 0.39);
      color.rgb = mix(mix(color.rgb, green, 0.12), green, edge);
    } else if (kind > 5.5) {
      // A raised key: the bottom band is the key's side, darker; the face brightens a
      // little towards its top.
      float lip = clamp(hs.y * 0.16, 3.0, 14.0);
      float side = 1.0 - clamp(vLocal.y - (-hs.y + lip) + 0.5, 0.0, 1.0);
      float face = 1.0 + 0.07 * clamp(vLocal.y / hs.y, -1.0, 1.0);
      color.rgb *= mix(face, 0.74, side);
    }
  } else if (kind < 3.5) {
    vec2 hs = max(vec2(vShape.z, vShape.w), vec2(1e-3));
    vec2 p = vLocal.xy / hs;
    float d = (length(p) - 1.0) * min(hs.x, hs.y);
    color.a *= clamp(0.5 - d, 0.0, 1.0);
  } else {
    float dist = texture(uFont, vUv).r;
    if (kind < 4.5) {
      float w = max(fwidth(dist) * 0.7, 1e-3);
      color.a *= smoothstep(uFontEdge - w, uFontEdge + w, dist);
    } else {
      color.a *= smoothstep(vShape.y, vShape.z, dist);
    }
  }
  if (color.a <= 0.002) discard;
  fragColor = color;
}
)";

}  // namespace render::shaders
