// Contrast of the texts the page colours itself, from computed colours in the browser.

// Runs in the page; must not refer to anything outside itself. For each selector, every
// matching element's text colour and the first opaque background behind it (itself or an
// ancestor), as [r, g, b] lists.
export function textColourPairs(selectors) {
  const rgb = (text) => text.match(/[\d.]+/g).map(Number)
  const backgroundOf = (el) => {
    for (let at = el; at; at = at.parentElement) {
      const [r, g, b, a = 1] = rgb(getComputedStyle(at).backgroundColor)
      if (a === 1) return [r, g, b]
    }
    return [255, 255, 255] // the web view's own canvas
  }
  return Object.fromEntries(selectors.map((selector) => [selector,
    [...document.querySelectorAll(selector)].map((el) => ({
      text: rgb(getComputedStyle(el).color).slice(0, 3),
      background: backgroundOf(el),
    }))]))
}

// WCAG 2 relative luminance and contrast ratio.
function luminance([r, g, b]) {
  const linear = (c) => {
    const s = c / 255
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4
  }
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)
}

export function contrastRatio(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x)
  return (light + 0.05) / (dark + 0.05)
}

// The lowest contrast among each selector's elements.
export function lowestContrasts(pairs) {
  return Object.fromEntries(Object.entries(pairs).map(([selector, list]) =>
    [selector, Math.min(...list.map((p) => contrastRatio(p.text, p.background)))]))
}
