// Computed colours and fonts of every element, to prove that the dark scheme
// changes only what its rules explain: the panel, the cards' surface and edges,
// and the colours of the heading, names, labels and values (with what the panel's
// and the cards' colours pass on).

// Runs in the page; must not refer to anything outside itself.
export function styleSnapshot() {
  const props = ['color', 'background-color', 'box-shadow', 'font-family', 'font-size', 'font-weight']
  const edges = ['top', 'right', 'bottom', 'left']
  return [...document.querySelectorAll('*')].map((el) => {
    const s = getComputedStyle(el)
    const values = Object.fromEntries(props.map((p) => [p, s.getPropertyValue(p)]))
    // A border's colour matters only where the border is drawn.
    for (const e of edges) {
      if (s.getPropertyValue(`border-${e}-width`) !== '0px') values[`border-${e}-color`] = s.getPropertyValue(`border-${e}-color`)
    }
    const panel = el.closest('.main-window')
    const card = el.closest('.interface-card')
    return {
      what: el.tagName.toLowerCase() + (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : ''),
      classes: typeof el.className === 'string' ? el.className.split(/\s+/) : [],
      isHeading: el.matches('.header h2'),
      inPanel: !!panel,
      inCard: !!card && card !== el,
      values,
    }
  })
}

const DARK_TEXT = 'rgb(246, 246, 246)'
const INHERITED_LIGHT_TEXT = 'rgb(0, 0, 0)'
export const DARK_CARD = 'rgb(58, 58, 58)'
const DARK_CARD_EDGE = 'rgb(76, 77, 79)'
export const DARK_VALUE = 'rgb(229, 234, 243)'

// Lists every (element, property) change that the dark-scheme block does not explain.
export function unexplainedDarkChanges(light, dark) {
  const unexplained = []
  light.forEach((before, i) => {
    const after = dark[i]
    for (const [prop, was] of Object.entries(before.values)) {
      const now = after.values[prop]
      if (now === was || explained(before, prop, was, now)) continue
      unexplained.push(`${before.what} ${prop}: ${was} -> ${now}`)
    }
  })
  return unexplained
}

function explained(el, prop, was, now) {
  const has = (c) => el.classes.includes(c)
  if (has('main-window')) {
    return (prop === 'background-color' && now === 'rgb(47, 47, 47)') || (prop === 'color' && now === DARK_TEXT)
  }
  if (has('interface-card')) {
    // The bar on the left edge keeps its colour; the card's own edges and surface darken.
    if (prop === 'background-color') return now === DARK_CARD
    return ['border-top-color', 'border-right-color', 'border-bottom-color'].includes(prop) && now === DARK_CARD_EDGE
  }
  // The line under the card's title is drawn in the card's edge colour.
  if (el.inCard && has('el-card__header') && prop === 'border-bottom-color') return now === DARK_CARD_EDGE
  if (prop !== 'color') return false
  if (has('interface-name') || el.isHeading) return now === DARK_TEXT
  if (has('label')) return now === 'rgb(187, 187, 187)'
  if (has('value')) return now === DARK_VALUE
  // Text inside the panel that had no colour of its own inherits the panel's.
  return el.inPanel && was === INHERITED_LIGHT_TEXT && now === DARK_TEXT
}
