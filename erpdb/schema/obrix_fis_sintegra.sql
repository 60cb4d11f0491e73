-- ============================================================================
-- What the Sintegra file reads beyond the base schema and the declarations'
-- document view: the GRF flags of the entry-note categories and the GRF product
-- codes of the materials (São Paulo's record 88 GRF set).
-- ============================================================================

-- REGISTRO_88_GRF: 1 when the category's entries belong to the GRF set;
-- LIVRO_FISCAL: 1 when its notes enter the fiscal books.
CREATE TABLE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10) NOT NULL,
  REGISTRO_88_GRF               NUMBER(1) DEFAULT 0,
  LIVRO_FISCAL                  NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA)
);

-- The product code the São Paulo GRF gives a material.
CREATE TABLE OBRIX_FIS.PRODUTO_SEFAZ_GRF (
  CODIGO_MATERIAL     NUMBER(10) NOT NULL,
  CODIGO_PRODUTO_GRF  VARCHAR2(14) NOT NULL,
  CONSTRAINT PK_PRODUTO_SEFAZ_GRF PRIMARY KEY (CODIGO_MATERIAL)
);
