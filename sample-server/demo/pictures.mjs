// Pictures for the demo letters, drawn into a small raster and saved as PNG.
import { png } from './files.mjs';

class Canvas {
  constructor(width, height, colour) {
    this.width = width;
    this.height = height;
    this.rgb = Buffer.alloc(width * height * 3);
    this.rect(0, 0, width, height, colour);
  }

  set(x, y, [r, g, b]) {
    const o = (y * this.width + x) * 3;
    this.rgb[o] = r;
    this.rgb[o + 1] = g;
    this.rgb[o + 2] = b;
  }

  rect(x0, y0, w, h, colour) {
    for (let y = Math.max(0, Math.round(y0)); y < Math.min(this.height, Math.round(y0 + h)); y++) {
      for (let x = Math.max(0, x0); x < Math.min(this.width, x0 + w); x++) this.set(x, y, colour);
    }
    return this;
  }

  frame(x0, y0, w, h, thickness, colour) {
    return this.rect(x0, y0, w, thickness, colour)
      .rect(x0, y0 + h - thickness, w, thickness, colour)
      .rect(x0, y0, thickness, h, colour)
      .rect(x0 + w - thickness, y0, thickness, h, colour);
  }

  disc(cx, cy, r, colour) {
    for (let y = cy - r; y <= cy + r; y++) {
      for (let x = cx - r; x <= cx + r; x++) {
        if (
          (x - cx) ** 2 + (y - cy) ** 2 <= r * r &&
          x >= 0 &&
          y >= 0 &&
          x < this.width &&
          y < this.height
        ) {
          this.set(x, y, colour);
        }
      }
    }
    return this;
  }

  // Grey strokes that read as lines of text at a glance.
  textLines(x, y, width, count, step, colour) {
    for (let i = 0; i < count; i++) {
      const w = Math.round(width * (0.55 + ((i * 37) % 45) / 100));
      this.rect(x, y + i * step, w, 3, colour);
    }
    return this;
  }

  toPng() {
    return png(this.width, this.height, this.rgb);
  }
}

const NAVY = [28, 52, 94];
const GOLD = [201, 162, 39];
const WHITE = [255, 255, 255];
const GREY = [150, 156, 166];

export function schoolLogo() {
  const c = new Canvas(120, 120, WHITE);
  c.disc(60, 60, 56, NAVY).disc(60, 60, 48, WHITE).disc(60, 60, 44, NAVY);
  c.rect(34, 46, 24, 30, WHITE).rect(62, 46, 24, 30, WHITE).rect(58, 44, 4, 34, GOLD);
  c.rect(38, 52, 16, 2, GREY)
    .rect(38, 58, 16, 2, GREY)
    .rect(66, 52, 16, 2, GREY)
    .rect(66, 58, 16, 2, GREY);
  return c.toPng();
}

export function newsletterBanner(colour) {
  const c = new Canvas(560, 90, colour);
  c.rect(0, 78, 560, 12, GOLD).disc(48, 40, 26, WHITE).disc(48, 40, 18, colour);
  c.textLines(96, 26, 300, 2, 20, WHITE);
  return c.toPng();
}

export function gradesChart() {
  const c = new Canvas(360, 220, WHITE);
  c.rect(40, 20, 2, 170, GREY).rect(40, 188, 300, 2, GREY);
  const bars = [
    [62, [76, 132, 196]],
    [81, [76, 132, 196]],
    [74, [76, 132, 196]],
    [55, [214, 120, 74]],
    [88, [86, 168, 120]],
    [69, [76, 132, 196]],
  ];
  bars.forEach(([value, colour], i) =>
    c.rect(56 + i * 46, 188 - value * 1.8, 30, value * 1.8, colour),
  );
  for (let y = 40; y < 188; y += 36) c.rect(42, y, 298, 1, [225, 228, 233]);
  return c.toPng();
}

export function projectorScreen() {
  const c = new Canvas(320, 200, [20, 20, 24]);
  c.rect(20, 16, 280, 158, [18, 64, 168]).rect(100, 70, 120, 40, [12, 40, 120]);
  c.textLines(112, 80, 96, 3, 9, WHITE).rect(0, 180, 320, 20, [60, 60, 64]);
  return c.toPng();
}

export function scannedCertificate() {
  const c = new Canvas(300, 420, [246, 244, 238]);
  c.rect(24, 24, 120, 10, [90, 90, 96]).rect(180, 24, 90, 6, GREY);
  c.textLines(24, 70, 252, 14, 16, [120, 124, 130]);
  c.disc(220, 350, 34, [70, 96, 170])
    .disc(220, 350, 28, [246, 244, 238])
    .disc(220, 350, 22, [120, 140, 196]);
  c.rect(24, 360, 110, 2, [40, 40, 48]);
  return c.toPng();
}

export function diplomaMockup() {
  const c = new Canvas(420, 300, [255, 250, 236]);
  c.frame(8, 8, 404, 284, 10, GOLD).frame(24, 24, 372, 252, 2, [176, 30, 40]);
  c.rect(130, 60, 160, 18, [176, 30, 40]).textLines(80, 110, 260, 5, 18, [110, 100, 80]);
  c.disc(330, 230, 22, GOLD);
  return c.toPng();
}

export function hallPhoto() {
  const c = new Canvas(400, 260, [236, 226, 210]);
  for (let y = 0; y < 120; y++) c.rect(0, y, 400, 1, [200 - y / 3, 190 - y / 3, 176 - y / 4]);
  c.rect(0, 190, 400, 70, [120, 82, 56]);
  for (let i = 0; i < 6; i++)
    c.rect(24 + i * 64, 150, 44, 40, WHITE).rect(44 + i * 64, 190, 4, 30, [90, 60, 40]);
  c.disc(90, 40, 14, [255, 240, 200])
    .disc(200, 36, 14, [255, 240, 200])
    .disc(310, 40, 14, [255, 240, 200]);
  return c.toPng();
}
