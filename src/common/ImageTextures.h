// clImageTextures: the shared texture table as the image manager uses it. The
// table lives in the draw layer, above this one: its texture control
// implements this and registers itself while the table exists. With none
// registered, images load without a texture.
#pragma once

class clImageTextures {
public:
    virtual ~clImageTextures() = default;

    // Adds a reference to the slot that holds the picture `name` and returns
    // it; -1 when no slot holds it.
    virtual int share(const char* name) = 0;
    // Loads the file at `path` (from `data`/`size` when they are given) into
    // a free slot under `name` and returns the slot; -1 when the table is full.
    virtual int load(const char* path, const char* name, const char* data, unsigned size) = 0;
    // Drops one reference of the slot; the last deletes the texture.
    virtual void release(int slot) = 0;
    // The slot's GL texture while it is referenced, else 0.
    virtual unsigned texture(int slot) const = 0;

    static clImageTextures* get() { return sm_current; }
    static void set(clImageTextures* textures) { sm_current = textures; }

private:
    static inline clImageTextures* sm_current = nullptr;
};
