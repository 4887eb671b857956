#pragma once
// The viewer's Vulkan buffers, made once at full size: a buffer with its
// memory (BaseBuffer), and StorageBuffer<T>, local (device memory: storage,
// transfer destination, and vertex or indirect use for the mesh and the
// draw commands) or host (host-visible, coherent staging: storage, transfer
// source). T fixes only the element size. Every storage buffer comes as a
// pair, host and local of one size (BufferPair).

#include <cstdint>

#include "vr/viewer/DeviceVR.h"

enum class StorageBufferType : int {
    local = 0,
    host = 1,
};

class BaseBuffer {
public:
    explicit BaseBuffer(const DeviceVR& device) : m_device(device) {}
    BaseBuffer(const BaseBuffer&) = delete;
    BaseBuffer& operator=(const BaseBuffer&) = delete;
    // Destroys the buffer and frees its memory when it has them.
    virtual ~BaseBuffer();

    // The buffer, its memory from the device's lookup, bound at 0; size set.
    // A failed call prints its line and leaves the size 0 (memory beyond the
    // heap it would come from is not asked for: it fails as "❌ Failed to
    // allocate buffer memory!").
    bool Create(uint64_t size, VkBufferUsageFlags usage, VkMemoryPropertyFlags properties);
    // Copies bytes into a host buffer at offset; throws "❌ Buffer size is too
    // small to upload the data!" or "❌ Failed to map buffer memory!". Nothing
    // is mapped for 0 bytes.
    void Upload(const void* source, uint64_t bytes, uint64_t offset);
    // Records one copy into a local buffer; throws "❌ Chunk size and offsets
    // exceed buffer sizes!". A copy of 0 bytes records nothing.
    void CopyTo(BaseBuffer& destination, VkCommandBuffer cmd, uint64_t bytes, uint64_t sourceOffset,
                uint64_t destinationOffset) const;

    bool IsCreated() const { return m_size != 0; }
    uint64_t Size() const { return m_size; }
    VkBuffer Buffer() const { return m_buffer; }

protected:
    const DeviceVR& m_device;
    VkBuffer m_buffer = VK_NULL_HANDLE;
    VkDeviceMemory m_memory = VK_NULL_HANDLE;
    uint64_t m_size = 0;
};

// Usage of a local buffer beyond storage and transfer, by element type.
template <class T>
inline constexpr VkBufferUsageFlags kLocalExtraUsage = 0;

template <class T>
class StorageBuffer : public BaseBuffer {
public:
    // Any type but local and host makes no buffer.
    StorageBuffer(const DeviceVR& device, StorageBufferType type, uint64_t bytes)
        : BaseBuffer(device), m_type(type) {
        if (type == StorageBufferType::local)
            Create(
                bytes,
                VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT | kLocalExtraUsage<T>,
                VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        else if (type == StorageBufferType::host)
            Create(bytes, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    }

    StorageBufferType m_type;
};

// A host buffer for staging and a local one of the same size.
template <class T>
struct BufferPair {
    BufferPair(const DeviceVR& device, uint64_t bytes)
        : host(device, StorageBufferType::host, bytes), local(device, StorageBufferType::local, bytes) {}
    bool IsCreated() const { return host.IsCreated() && local.IsCreated(); }

    StorageBuffer<T> host;
    StorageBuffer<T> local;
};
