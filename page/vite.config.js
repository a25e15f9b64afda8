import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'

// The Vue runtime gets a chunk of its own; the rest of the page (view,
// Element Plus, icons) stays in the entry chunk.
const vueRuntime = /[\\/]node_modules[\\/](vue|@vue[\\/](runtime-dom|runtime-core|reactivity|shared))[\\/]/

export default defineConfig({
  plugins: [vue()],
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    // The default CSS minifier drops the leading @charset rule; esbuild keeps it.
    cssMinify: 'esbuild',
    // Element Plus is installed whole, so the page script is large by design.
    chunkSizeWarningLimit: 1000,
    rolldownOptions: {
      output: {
        codeSplitting: {
          groups: [{ name: 'vue', test: vueRuntime }],
        },
      },
    },
  },
  test: {
    environment: 'happy-dom',
    include: ['src/**/*.test.js'],
  },
})
