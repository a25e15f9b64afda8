// How the page's texts fit the 500 x 650 window, measured on the elements: run in the page by the
// Chromium test (page/tests/languages.mjs) and by the window test in the program's own engine
// (tests/e2e/languages_e2e_test.cpp), which reads this file and drops the word "export". Each
// function stands alone, as it is sent into the page by its source.

// Every element whose text is clipped (its content wider or taller than its box, with overflow
// hidden) or cut by an ellipsis, and the header's layout.
export function measureWindow() {
  const box = (el) => el.getBoundingClientRect()
  const lines = (el) => {
    const range = document.createRange()
    range.selectNodeContents(el)
    return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size
  }
  const clipped = []
  const texts = document.querySelectorAll(
    '.header h2, .header button, .header button span, .interface-name, .label, .value',
  )
  for (const el of texts) {
    if (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1) {
      clipped.push(`${el.className || el.tagName}: "${el.textContent.trim()}"`)
    }
  }
  const overlaps = []
  for (const row of document.querySelectorAll('.detail-row')) {
    const label = box(row.querySelector('.label'))
    const value = box(row.querySelector('.value'))
    if (label.right > value.left + 0.5) overlaps.push(row.textContent.trim())
  }
  const header = document.querySelector('.header')
  const title = box(header.querySelector('h2'))
  const buttons = [...header.querySelectorAll('button')].map(box)
  const panel = box(document.querySelector('.content'))
  return {
    clipped,
    overlaps,
    oneRow: buttons.every((b) => b.top < title.bottom && b.bottom > title.top) &&
      buttons.every((b) => Math.abs(b.top - buttons[0].top) < 1),
    titleOnOneLine: lines(header.querySelector('h2')) === 1,
    inside: buttons.every((b) => b.right <= panel.right + 0.5) && title.left >= panel.left,
    lang: document.documentElement.lang,
  }
}

export function measureDialog() {
  const dialog = document.querySelector('.el-dialog')
  const r = dialog.getBoundingClientRect()
  const body = dialog.querySelector('.modal-body').getBoundingClientRect()
  const wide = [...dialog.querySelectorAll('.el-tag, .el-dialog__title')]
    .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.getBoundingClientRect().right > body.right + 0.5)
    .map((el) => el.textContent)
  return { top: r.top, bottom: r.bottom, height: window.innerHeight, wide }
}
