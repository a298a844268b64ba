/*
 * Renders a list of shapes without a scene, as pixels or as SVG text. PaintShapes has a painter
 * draw into the picture's own memory and then converts the result to straight alpha. ShapesToSvg
 * uses its painter only to compute outlines, takes paths and colours from the same ShapeOutline
 * and ShapeFill that DrawShape uses, and writes points already mapped through toPixels. Gradient
 * definitions are gathered apart from the elements, because they go ahead of them in the document.
 */
#include "platform/render/ShapePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/render/PixelRaster.h"
#include "platform/render/ShapeDraw.h"
#include "platform/render/ShapeRenderer.h"

namespace mk {
namespace {

// The raster blends over transparent black, which leaves colours premultiplied by coverage.
void Unpremultiply(Picture& picture) {
    for (std::uint32_t& p : picture.pixels) {
        const std::uint32_t a = p >> 24;
        // Alpha 0 would divide by zero, and at 255 the channels are already right.
        if (a == 0 || a == 255) continue;
        // Divides by alpha, rounded to nearest: 64 at alpha 128 becomes (64 * 255 + 64) / 128 =
        // 128. The cap matters when rounding left a channel above its alpha: 11 at alpha 10 would
        // give 281 and spill into the neighbouring byte.
        auto channel = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a); };
        p = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
}

// Paths are computed by a painter that draws nowhere: the same outlines, arcs as fine as the
// output needs.
class NoTarget : public PaintTarget {
public:
    void DrawTriangles(const PaintVertex*, int, const int*, int) override {}
    void FillOpaqueRects(const PixelRect*, int, Rgba8) override {}
    void SetClip(const PixelRect&) override {}
};

std::string Number(float v) {
    char text[32];
    // NaN and infinity are written as 0.00, since SVG has no notation for them.
    std::snprintf(text, sizeof text, "%.2f", std::isfinite(v) ? static_cast<double>(v) : 0.0);
    return text;
}

std::string Rgb(Color c) {
    const Rgba8 p = ToRgba8(c);
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
    return text;
}

// The value is written without escaping, so it must not hold a quote, an ampersand or an angle
// bracket. The numbers, colours, point lists and ids built here hold none.
void Attribute(std::string& out, std::string_view name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

// fill="…" or stroke="…" with its opacity when the colour is see-through.
void Paint(std::string& out, const std::string& attribute, Color c) {
    Attribute(out, attribute, Rgb(c));
    const Rgba8 p = ToRgba8(c);
    // Uses the rounded byte, so alpha 128 is written as 0.50.
    if (p.a != 255) Attribute(out, attribute + "-opacity", Number(static_cast<float>(p.a) / 255.f));
}

std::string Points(const std::vector<Vector2>& points, const Affine2D& t) {
    std::string out;
    for (const Vector2& p : points) {
        const Vector2 q = t.Apply(p);
        if (!out.empty()) out += ' ';
        out += Number(q.x);
        out += ',';
        out += Number(q.y);
    }
    return out;
}

} // namespace

Picture PaintShapes(const std::vector<Shape>& shapes, const Affine2D& toPixels, int width, int height) {
    Picture picture;
    picture.width = std::clamp(width, 1, 8192);
    picture.height = std::clamp(height, 1, 8192);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
    // The raster gets a pointer into picture.pixels, so the vector must not be resized while it
    // draws.
    PixelRaster raster(PixelBuffer{picture.pixels.data(), picture.width, picture.height, picture.width});
    Painter painter(raster, true);
    // DrawShape culls against this clip, so it is set before the first shape.
    painter.SetClip({0, 0, picture.width, picture.height});
    painter.SetTransform(toPixels);
    std::vector<Vector2> scratch;
    for (const Shape& s : shapes) DrawShape(painter, s, Color{1, 1, 1, 1}, scratch);
    // The painter is flushed before the raster is finished, and both come before Unpremultiply,
    // which needs the final pixels and may run only once: a second pass would brighten see-through
    // colours again.
    painter.Flush();
    raster.Finish();
    Unpremultiply(picture);
    return picture;
}

std::string ShapesToSvg(const std::vector<Shape>& shapes, const Affine2D& toPixels, int width, int height) {
    NoTarget none;
    Painter painter(none, false);
    painter.SetTransform(toPixels);
    // Points go through the whole transform, but stroke widths are plain lengths and take only its
    // scale.
    const float scale = toPixels.Scale();
    std::string defs, body;
    std::vector<Vector2> path;
    int gradients = 0;
    for (const Shape& s : shapes) {
        if (!s.visible) continue;
        if (!ShapeOutline(painter, s, path)) {
            // A line needs two points and a filled shape three; with fewer, no element is written.
            if (s.points.size() < 2) continue;
            std::string line = s.closed ? "<polygon" : "<polyline";
            Attribute(line, "points", Points(s.points, toPixels));
            line += R"( fill="none" stroke-linejoin="round" stroke-linecap="round")";
            // SVG paints later elements over earlier ones, so the wider outline stroke comes
            // first, as in DrawShape.
            if (s.outlineWidth > 0) {
                body += line;
                Paint(body, "stroke", s.outlineColor);
                Attribute(body, "stroke-width", Number((s.width + 2 * s.outlineWidth) * scale));
                body += "/>\n";
            }
            body += line;
            Paint(body, "stroke", s.color);
            Attribute(body, "stroke-width", Number(s.width * scale));
            body += "/>\n";
            continue;
        }
        if (path.size() < 3) continue;
        const Fill fill = ShapeFill(s, path, Color{1, 1, 1, 1});
        body += "<polygon";
        Attribute(body, "points", Points(path, toPixels));
        if (fill.gradient) {
            std::string id = "g";
            id += std::to_string(gradients++);
            // The gradient's coordinates are in document space like the points, so both ends are
            // mapped too. They share the x of the first path point; another x would only slide the
            // line sideways and leave the colours the same.
            const Vector2 from = toPixels.Apply({path[0].x, fill.y0}), to = toPixels.Apply({path[0].x, fill.y1});
            defs += "<linearGradient";
            Attribute(defs, "id", id);
            defs += R"( gradientUnits="userSpaceOnUse")";
            Attribute(defs, "x1", Number(from.x));
            Attribute(defs, "y1", Number(from.y));
            Attribute(defs, "x2", Number(to.x));
            Attribute(defs, "y2", Number(to.y));
            defs += ">";
            // Offset 0 is the end at y0 and offset 1 the end at y1, so the two colours must stay
            // in this order.
            for (const auto& [offset, color] : {std::pair{"0", fill.color}, std::pair{"1", fill.color2}}) {
                defs += "<stop";
                Attribute(defs, "offset", offset);
                Attribute(defs, "stop-color", Rgb(color));
                Attribute(defs, "stop-opacity", Number(color.a));
                defs += "/>";
            }
            defs += "</linearGradient>\n";
            std::string url = "url(#";
            url += id;
            url += ")";
            Attribute(body, "fill", url);
        } else {
            Paint(body, "fill", fill.color);
        }
        // SVG centres a stroke on the edge, so half of this width lies inside the polygon.
        if (s.outlineWidth > 0) {
            Paint(body, "stroke", s.outlineColor);
            Attribute(body, "stroke-width", Number(s.outlineWidth * scale));
            body += R"( stroke-linejoin="round")";
        }
        body += "/>\n";
    }
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    // The document takes the caller's size as given, without the clamping PaintShapes does.
    Attribute(svg, "width", std::to_string(width));
    Attribute(svg, "height", std::to_string(height));
    std::string box = "0 0 ";
    box += std::to_string(width);
    box += ' ';
    box += std::to_string(height);
    Attribute(svg, "viewBox", box);
    svg += ">\n";
    if (!defs.empty()) {
        svg += "<defs>\n";
        svg += defs;
        svg += "</defs>\n";
    }
    svg += body;
    svg += "</svg>\n";
    return svg;
}

} // namespace mk
