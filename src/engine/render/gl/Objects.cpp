/*
 * Creates, fills and deletes OpenGL objects behind owners that hold one name each. OpenGL changes
 * whatever is bound, so an object is bound before it is changed and stays bound afterwards.
 * Textures are edited on a unit of their own, a render target is drawn through one framebuffer and
 * read through another, and geometry records its layout once in a vertex array, so that later
 * fills only replace bytes.
 */
#include "engine/render/gl/Objects.h"

#include "engine/core/Error.h"

#include <array>

namespace engine::gl {
namespace {

// Above the units in `Samplers`, so an upload between draws leaves the textures bound there in
// place.
constexpr GLenum EditingUnit = GL_TEXTURE7;

// Names that share a unit read the same binding, so a program can use only one of them for a
// picture of its own.
constexpr std::pair<const char*, Unit> Samplers[] = {
    {"picture", Unit::Picture}, {"noise", Unit::Picture},     {"atlas", Unit::Picture},
    {"sprites", Unit::Picture}, {"groundMap", Unit::Picture}, {"glyphs", Unit::Second},
    {"bedMap", Unit::Second},   {"weightMap", Unit::Second},  {"detailMap", Unit::Third},
    {"shadowMap", Unit::Shadow}};

// The value of a float attribute is its number of floats: `Float3` is 3, so 12 bytes.
std::size_t SizeOf(Attribute attribute) {
    return attribute == Attribute::Pixel ? sizeof(Pixel) : sizeof(float) * std::size_t(attribute);
}

// Expects the vertex array to be bound, as that is what records these settings. The fields must
// lie in the struct without padding: three floats, twice four floats and a pixel of 4 bytes make a
// stride of 48.
void Describe(const Handle& buffer, Layout layout, GLuint location, GLuint divisor) {
    std::size_t stride = 0;
    for (const Attribute attribute : layout) {
        stride += SizeOf(attribute);
    }
    glBindBuffer(GL_ARRAY_BUFFER, *buffer);
    std::size_t offset = 0;
    for (const Attribute attribute : layout) {
        const bool isPixel = attribute == Attribute::Pixel;
        glEnableVertexAttribArray(location);
        // Pixels are normalised, so a channel of 255 reaches the shader as 1.0.
        glVertexAttribPointer(location, isPixel ? 4 : static_cast<GLint>(attribute),
                              isPixel ? GL_UNSIGNED_BYTE : GL_FLOAT, isPixel,
                              static_cast<GLsizei>(stride), reinterpret_cast<void*>(offset));
        // A divisor of 0 steps with each vertex, 1 with each instance.
        glVertexAttribDivisor(location++, divisor);
        offset += SizeOf(attribute);
    }
}

// Attaches to the framebuffer that is bound at the time. One sample is asked for as 0, which is
// OpenGL's plain storage without multisampling.
void AttachStorage(const Handle& buffer, GLenum attachment, GLenum format, Int2 size, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, *buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, format, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, *buffer);
}

void Blit(GLuint from, PixelArea fromArea, GLuint to, PixelArea toArea) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const Int2 fromEnd = fromArea.origin + fromArea.size;
    const Int2 toEnd = toArea.origin + toArea.size;
    // Equal sizes copy pixel for pixel; only stretching needs blending between neighbours.
    glBlitFramebuffer(fromArea.origin.x, fromArea.origin.y, fromEnd.x, fromEnd.y, toArea.origin.x,
                      toArea.origin.y, toEnd.x, toEnd.y, GL_COLOR_BUFFER_BIT,
                      fromArea.size == toArea.size ? GL_NEAREST : GL_LINEAR);
}

} // namespace

Handle::Handle(Kind kind) : _kind(kind) {
    switch (kind) {
    case Kind::Buffer: glGenBuffers(1, &_name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
    case Kind::Texture: glGenTextures(1, &_name); break;
    case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
    case Kind::Program: _name = glCreateProgram(); break;
    }
}

Handle::~Handle() {
    // A handle that was moved from holds 0 and owns nothing.
    if (_name == 0) return;
    switch (_kind) {
    case Kind::Buffer: glDeleteBuffers(1, &_name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &_name); break;
    case Kind::Texture: glDeleteTextures(1, &_name); break;
    case Kind::Renderbuffer: glDeleteRenderbuffers(1, &_name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &_name); break;
    case Kind::Program: glDeleteProgram(_name); break;
    }
}

// The old object passes to `other` and is deleted with it, which also makes assigning a handle to
// itself harmless.
Handle& Handle::operator=(Handle&& other) noexcept {
    std::swap(_kind, other._kind);
    std::swap(_name, other._name);
    return *this;
}

DeviceTexture::DeviceTexture(Filter filter, GLenum wrap, GLenum target)
    : _filter(filter), _target(target) {
    Edit();
    // Blending two levels would double the cost of every lookup on a software rasteriser.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    filter == Filter::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    // `_wrap` starts as `GL_REPEAT`, the default of a new 2D texture, so `SetWrap` skips its calls
    // only when the device already agrees.
    SetWrap(wrap);
}

void DeviceTexture::Bind(Unit unit) const {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(_target, *_handle);
}

void DeviceTexture::Edit() const {
    glActiveTexture(EditingUnit);
    glBindTexture(_target, *_handle);
}

void DeviceTexture::Upload(const Image& image) {
    Edit();
    glTexImage2D(_target, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
    // Levels kept for partial uploads belong to the former picture, perhaps of another size; the
    // next partial upload builds them anew.
    _levels.reset();
    if (_filter != Filter::Mipmapped) return;
    const MipChain chain(image);
    for (std::size_t index = 0; index < chain.Levels().size(); ++index) {
        const Image& level = chain.Levels()[index];
        glTexImage2D(_target, static_cast<GLint>(index + 1), GL_RGBA8, level.Width(),
                     level.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, level.Pixels().data());
    }
    // Level 0 is the picture itself, so the count is also the last index: 5x3 has 2x1 and 1x1,
    // which are levels 1 and 2.
    glTexParameteri(_target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(chain.Levels().size()));
}

// Needs an earlier whole upload, since this only writes into storage that exists.
void DeviceTexture::Upload(const Image& image, PixelArea changed) {
    if (changed.IsEmpty()) return;
    Edit();
    Send(0, image, changed);
    if (_filter != Filter::Mipmapped) return;
    if (!_levels) {
        // Made whole once; the next changes only remake what they cover.
        _levels.emplace(image);
        const std::vector<Image>& levels = _levels->Levels();
        for (std::size_t index = 0; index < levels.size(); ++index) {
            // The chain was built from `image` with the change already in it, so there is nothing
            // left to update, but each level has to be sent whole.
            Send(static_cast<int>(index + 1), levels[index], {{}, levels[index].Size()});
        }
        return;
    }
    const std::vector<PixelArea> areas = _levels->Update(image, changed);
    for (std::size_t index = 0; index < areas.size(); ++index) {
        Send(static_cast<int>(index + 1), _levels->Levels()[index], areas[index]);
    }
}

void DeviceTexture::Send(int level, const Image& image, PixelArea area) {
    // `image` is the whole level, so OpenGL must be told its row length and where `area` starts;
    // otherwise it would read the area as tightly packed rows from the first pixel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image.Width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, area.origin.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, area.origin.y);
    glTexSubImage2D(_target, level, area.origin.x, area.origin.y, area.size.x, area.size.y, GL_RGBA,
                    GL_UNSIGNED_BYTE, image.Pixels().data());
    // These settings belong to the context, not the texture, and whole uploads rely on them being
    // 0.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void DeviceTexture::SetWrap(GLenum wrap) {
    // Stores the new mode and compares the old one in a single step, so repeated calls cost
    // nothing on the device.
    if (std::exchange(_wrap, wrap) == wrap) return;
    Edit();
    glTexParameteri(_target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glTexParameteri(_target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
}

void DeviceTexture::UpdateMipmaps() {
    if (_filter != Filter::Mipmapped) return;
    Edit();
    glGenerateMipmap(_target);
}

RenderTarget::RenderTarget(Int2 size, int samples, Filter filter)
    : _size(size), _samples(samples), _picture(filter) {
    // The upload gives the texture its storage, which must exist before a framebuffer can be
    // complete with it.
    _picture.Upload(Image(size, Pixel::From(Colors::Black)));
    glBindFramebuffer(GL_FRAMEBUFFER, *_pictureBuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _picture.Name(), 0);

    glBindFramebuffer(GL_FRAMEBUFFER, *_drawBuffer);
    AttachStorage(_depth, GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, samples);
    if (samples > 1) {
        AttachStorage(_sampledColor, GL_COLOR_ATTACHMENT0, GL_RGBA8, size, samples);
    } else {
        // Without multisampling both framebuffers share the texture, so drawing lands in it
        // directly and `Resolve` has nothing to do.
        glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _picture.Name(), 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // The members are already built, so throwing here still deletes their OpenGL objects.
        throw Error("The graphics device cannot draw a picture of {}x{}", size.x, size.y);
    }
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, *_drawBuffer);
    glViewport(0, 0, _size.x, _size.y);
}

// With several samples this must come after drawing and before `CopyTo` or `Read`, which look only
// at `_pictureBuffer`. It changes the bound framebuffers, so call `Bind` before drawing more.
void RenderTarget::Resolve() const {
    if (_samples > 1) Blit(*_drawBuffer, {{}, _size}, *_pictureBuffer, {{}, _size});
}

void RenderTarget::CopyTo(GLuint framebuffer, PixelArea from, PixelArea to) const {
    Blit(*_pictureBuffer, from, framebuffer, to);
}

Image RenderTarget::Read() const {
    Image image(_size);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, *_pictureBuffer);
    // Rows arrive from the bottom up, as OpenGL counts them.
    glReadPixels(0, 0, _size.x, _size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels().data());
    return image;
}

Program::Program(std::string_view name, const std::string& vertexCode,
                 const std::string& fragmentCode) {
    Attach(GL_VERTEX_SHADER, vertexCode, name);
    Attach(GL_FRAGMENT_SHADER, fragmentCode, name);
    glLinkProgram(*_handle);
    GLint isLinked = GL_FALSE;
    glGetProgramiv(*_handle, GL_LINK_STATUS, &isLinked);
    if (!isLinked) {
        std::array<char, 512> problem{};
        glGetProgramInfoLog(*_handle, problem.size(), nullptr, problem.data());
        throw Error("{} does not link: {}", name, problem.data());
    }

    // `glUniform1i` sets the program in use, so this must come first; the new program stays in use
    // afterwards. A sampler that the shaders lack gets location -1, which OpenGL ignores, so one
    // table serves all programs.
    Use();
    for (const auto& [sampler, unit] : Samplers) {
        glUniform1i(Locate(sampler), static_cast<GLint>(unit));
    }
}

void Program::Attach(GLenum stage, const std::string& code, std::string_view name) const {
    const GLuint shader = glCreateShader(stage);
    const char* const text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(*_handle, shader);
    // It lives on for as long as the program does.
    glDeleteShader(shader);

    // The shader is still attached, so its status and log can be read although it is marked for
    // deletion. A log longer than the array is cut off.
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled) return;
    std::array<char, 512> problem{};
    glGetShaderInfoLog(shader, problem.size(), nullptr, problem.data());
    throw Error("{}.{}: {}", name, stage == GL_VERTEX_SHADER ? "vert" : "frag", problem.data());
}

// A name that the linked program does not have is ignored without an error. Returning the program
// lets calls be chained.
const Program& Program::Set(const char* name, float value) const {
    glUniform1f(Locate(name), value);
    return *this;
}

const Program& Program::Set(const char* name, Vec2 value) const {
    glUniform2f(Locate(name), value.x, value.y);
    return *this;
}

const Program& Program::Set(const char* name, Vec4 value) const {
    glUniform4f(Locate(name), value.x, value.y, value.z, value.w);
    return *this;
}

const Program& Program::Set(const char* name, Color value) const {
    glUniform3f(Locate(name), value.r, value.g, value.b);
    return *this;
}

Geometry::Geometry(Layout vertexLayout, Layout instanceLayout) {
    Bind();
    Describe(_vertices, vertexLayout, 0, 0);
    // Instance locations follow the vertex ones: after two vertex attributes they start at 2. The
    // buffers are still empty, but the vertex array remembers their names, so filling them later
    // needs no new description.
    Describe(_instances, instanceLayout, static_cast<GLuint>(vertexLayout.size()), 1);
}

void Geometry::SetIndices(std::span<const std::uint32_t> indices) {
    // The index buffer's binding is part of the vertex array; without this, the indices would go
    // to whichever geometry was bound last.
    Bind();
    Fill(GL_ELEMENT_ARRAY_BUFFER, _indices, std::as_bytes(indices));
    _indexCount = indices.size();
}

void Geometry::SetQuadIndices(std::size_t count) {
    std::vector<std::uint32_t> indices;
    indices.reserve(count * 6);
    for (std::uint32_t i = 0; i < count * 4; i += 4) {
        // Two triangles share the diagonal from the first corner to the third: the second quad
        // gives 4, 5, 6 and 4, 6, 7.
        indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    SetIndices(indices);
}

void Geometry::Fill(GLenum target, const Handle& buffer, std::span<const std::byte> bytes) {
    glBindBuffer(target, *buffer);
    // Replaces the whole store, so the size may change with each call.
    glBufferData(target, std::ssize(bytes), bytes.data(), GL_DYNAMIC_DRAW);
}

} // namespace engine::gl
