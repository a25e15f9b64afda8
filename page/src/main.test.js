import { afterEach, expect, it } from 'vitest'
import { flushPromises } from '@vue/test-utils'
import { setHostGlobal } from './test_support.js'

afterEach(() => {
  setHostGlobal(undefined)
  document.body.innerHTML = ''
})

// The page script as the browser runs it: App mounted on #app with Element Plus
// installed whole, so the dialog's tags resolve by their registered name.
it('mounts App on #app with Element Plus installed whole', async () => {
  document.body.innerHTML = '<div id="app"></div>'
  setHostGlobal({ invoke: () => Promise.resolve([]) })

  await import('./main.js')
  await flushPromises()

  const app = document.querySelector('#app')
  expect(app.querySelector('#main-window.main-window')).not.toBeNull()
  app.querySelector('.header .button-group button').click()
  await flushPromises()
  const tags = [...app.querySelectorAll('.modal-body .el-tag')].map((t) => t.textContent)
  expect(tags).toEqual(['----软件信息----', '----软件介绍----', '----功能特点----', '----作者信息----'])
  expect(app.querySelector('.modal-body el-tag')).toBeNull()
})
