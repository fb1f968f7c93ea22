// Marks the link of the page being shown.
for (const link of document.querySelectorAll("nav a"))
  if (link.href === location.href) link.classList.add("here");
