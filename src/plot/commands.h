#pragma once

// The commands that write, change and show plot files.

#include "command/command.h"

namespace zub {

// The plot file.
Status psfile(Command& command);   ///< opens a new one
Status psetup(Command& command);   ///< defines a coordinate system
Status psclose(Command& command);  ///< closes it
Status xopen(Command& command);    ///< opens a finished one again
Status xlog(Command& command);     ///< lists the objects of any plot file
Status xlog1(Command& command);    ///< lists those of the current one, if there is one
Status xdelete(Command& command);  ///< deletes objects
Status dplot(Command& command);    ///< combines finished files
Status x_show(Command& command);   ///< xshow: shows a file in a window

/// Closes the plot file and forgets the scatter plot.
Status close_plots();

// Axes and texts.
Status plxa(Command& command);      ///< x axis
Status plya(Command& command);      ///< y axis
Status plxgrid(Command& command);   ///< horizontal grid lines
Status plygrid(Command& command);   ///< vertical grid lines
Status plabel(Command& command);    ///< title
Status pxlabel(Command& command);   ///< label of the x axis
Status pylabel(Command& command);   ///< label of the y axis
Status pl_text(Command& command);   ///< pltext: any text
Status pl_frame(Command& command);  ///< plframe: frame of the plot area
Status pl_rec(Command& command);    ///< plrec: rectangle

// Data and figures.
Status pl_plot(Command& command);    ///< plot: line through the cases
Status pl_plotp(Command& command);   ///< plotp: line through given points
Status pl_plotm(Command& command);   ///< plotm: one line for each case
Status pl_plotf(Command& command);   ///< plotf, plotf1, plotf2: a function or a derivative
Status pl_plotc(Command& command);   ///< plotc: contours of a function
Status pl_ploth(Command& command);   ///< ploth: histogram
Status pl_plotd(Command& command);   ///< plotd: kernel density
Status pl_ploto(Command& command);   ///< ploto: circle or arc
Status pl_plote(Command& command);   ///< plote: ellipse
Status pl_plotk(Command& command);   ///< plotk: line that ends in an arc
Status pl_plotch(Command& command);  ///< plotch: convex hull
Status pl_plots(Command& command);   ///< plots: smooth curve through the cases
Status pl_plotsp(Command& command);  ///< plotsp: smooth curve through given points
Status pl_plg(Command& command);     ///< plg: diagram of nodes and edges

// Plots in one step.
Status xplot(Command& command);   ///< scatter plot of variables
Status xplotf(Command& command);  ///< scatter plot of the columns of a file
Status xconh(Command& command);   ///< adds the convex hulls of its groups
Status xreg(Command& command);    ///< adds their regression lines
Status xfunc(Command& command);   ///< xf: a function
Status xdens(Command& command);   ///< frequency distributions

}  // namespace zub
