#pragma once

#include "engine/render/assets/Image.h"
#include "engine/render/gl/MipChain.h"

#include <epoxy/gl.h>

#include <map>
#include <optional>
#include <utility>

/// Thin owners of OpenGL's objects, and the passes that draw with them. Private to the renderer.
namespace engine::gl {

/// The name of one OpenGL object, deleted with its owner.
class Handle {
public:
    enum class Kind { Buffer, VertexArray, Texture, Renderbuffer, Framebuffer, Program };

    explicit Handle(Kind kind);
    ~Handle();
    Handle(Handle&& other) noexcept : _kind(other._kind), _name(std::exchange(other._name, 0)) {}
    Handle& operator=(Handle&& other) noexcept;

    GLuint operator*() const { return _name; }

private:
    Kind _kind;
    GLuint _name = 0;
};

/// The texture units. The shaders' samplers are tied to them by name, in `Program`.
enum class Unit { Picture, Second, Third, Shadow };

enum class Filter { Linear, Mipmapped };

/// A texture on the device.
class DeviceTexture {
public:
    explicit DeviceTexture(Filter filter, GLenum wrap = GL_CLAMP_TO_EDGE,
                           GLenum target = GL_TEXTURE_2D);

    void Bind(Unit unit) const;
    /// Binds it to a unit that no shader reads, for OpenGL calls that change it.
    void Edit() const;
    void Upload(const Image& image);
    /// Sends `changed` of `image` again, which is as large as what was uploaded. A mipmapped
    /// texture then keeps its smaller levels in memory, to remake only what the change covers.
    void Upload(const Image& image, PixelArea changed);
    void SetWrap(GLenum wrap);
    /// Makes the smaller levels on the device from what was drawn into the largest.
    void UpdateMipmaps();
    GLuint Name() const { return *_handle; }

private:
    void Send(int level, const Image& image, PixelArea area);

    Handle _handle{Handle::Kind::Texture};
    Filter _filter;
    GLenum _target;
    GLenum _wrap = GL_REPEAT;
    /// Kept once a part has been sent again.
    std::optional<MipChain> _levels;
};

/// A picture to draw into, with a depth buffer.
class RenderTarget {
public:
    /// With `samples` above 1, what was drawn reaches the texture in `Resolve`.
    explicit RenderTarget(Int2 size, int samples = 1, Filter filter = Filter::Linear);

    Int2 Size() const { return _size; }
    int Samples() const { return _samples; }
    DeviceTexture& Picture() { return _picture; }

    void Bind() const;
    void Resolve() const;
    /// Stretches `from` of the picture over `to` of a framebuffer; 0 is the surface's own.
    void CopyTo(GLuint framebuffer, PixelArea from, PixelArea to) const;
    Image Read() const;

private:
    Int2 _size;
    int _samples;
    DeviceTexture _picture;
    Handle _depth{Handle::Kind::Renderbuffer};
    Handle _sampledColor{Handle::Kind::Renderbuffer};
    Handle _drawBuffer{Handle::Kind::Framebuffer};
    Handle _pictureBuffer{Handle::Kind::Framebuffer};
};

/// A linked pair of shaders.
class Program {
public:
    /// Throws an `Error` naming `name` when they do not compile.
    Program(std::string_view name, const std::string& vertexCode, const std::string& fragmentCode);

    void Use() const { glUseProgram(*_handle); }
    /// These set a uniform of the program in use.
    const Program& Set(const char* name, float value) const;
    const Program& Set(const char* name, Vec2 value) const;
    const Program& Set(const char* name, Vec4 value) const;
    /// As a vec3.
    const Program& Set(const char* name, Color value) const;

private:
    void Attach(GLenum stage, const std::string& code, std::string_view name) const;
    GLint Locate(const char* name) const { return glGetUniformLocation(*_handle, name); }

    Handle _handle{Handle::Kind::Program};
};

/// The inputs of a vertex shader, in the order of its locations and of a struct's fields.
enum class Attribute { Float = 1, Float2, Float3, Float4, Pixel };
using Layout = std::initializer_list<Attribute>;

/// Vertices, their indices and their instances on the device.
class Geometry {
public:
    explicit Geometry(Layout vertexLayout, Layout instanceLayout = {});

    template <class List>
    void SetVertices(const List& vertices) {
        Fill(GL_ARRAY_BUFFER, _vertices, std::as_bytes(std::span(vertices)));
    }
    template <class List>
    void SetInstances(const List& instances) {
        Fill(GL_ARRAY_BUFFER, _instances, std::as_bytes(std::span(instances)));
    }
    void SetIndices(std::span<const std::uint32_t> indices);
    /// Indices for `count` quads, each of four vertices in clockwise order.
    void SetQuadIndices(std::size_t count);

    void Bind() const { glBindVertexArray(*_array); }
    std::size_t IndexCount() const { return _indexCount; }

private:
    static void Fill(GLenum target, const Handle& buffer, std::span<const std::byte> bytes);

    Handle _array{Handle::Kind::VertexArray};
    Handle _vertices{Handle::Kind::Buffer};
    Handle _instances{Handle::Kind::Buffer};
    Handle _indices{Handle::Kind::Buffer};
    std::size_t _indexCount = 0;
};

} // namespace engine::gl
