// clFader: covers the screen with black or white and moves the cover's level
// towards a target at a set speed, so scenes fade out and in. The level runs
// from 0 (fully covered) to 1 (clear, nothing drawn).
#pragma once

class clSpriteManager;

class clFader {
public:
    explicit clFader(clSpriteManager* manager = nullptr);  // null: the default manager
    virtual ~clFader() = default;
    virtual void draw();

    // to and from are clamped to 0..1; seconds 0 sets the level at once.
    void setFade(float from, float to, float seconds, bool black);
    float getFade() const { return fade; }
    // Screens wait for a fade by comparing the level with the target.
    float getTarget() const { return target; }
    bool isBlack() const { return black; }
    void update();
    void setSpriteManager(clSpriteManager* manager);

    // The step of update, with the frame factor given (60 / frame rate).
    void step(float framePer);

private:
    clSpriteManager* spriteManager;
    float target = 0.0f;
    float fade = 0.0f;
    float speed = 1.0f;
    bool black = true;
};
